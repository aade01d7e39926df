#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

class KelmospCollection;

// The unit KLauta in the plug-in: puts the board TKLauta on its widget-box page.
class KLautaRegistration : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    static void Register(KelmospCollection &package);

    KLautaRegistration(const QString &page, QObject *parent);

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
