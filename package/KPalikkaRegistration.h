#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

class KelmospCollection;

// The unit KPalikka in the plug-in: puts the word block TKPalikka on its widget-box page.
class KPalikkaRegistration : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    static void Register(KelmospCollection &package);

    KPalikkaRegistration(const QString &page, QObject *parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    QString FPage;
    bool FInitialized = false;
};
