#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

// What the plug-in's component units share: their widget-box page, the Kelmos icon and
// Designer's initialisation flag. Each unit adds its class, texts and stored form.
class ComponentRegistration : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ComponentRegistration(QObject *parent);

    QString group() const override;
    QIcon icon() const override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    bool FInitialized = false;
};
