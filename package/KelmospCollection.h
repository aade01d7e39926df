#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <QList>
#include <QObject>

// The plug-in kelmosp: the package of the component units KLauta and KPalikka. Loading it
// registers nothing; the units' Register calls fill the widget list, on Designer's first
// request for it.
class KelmospCollection : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit KelmospCollection(QObject *parent = nullptr);
    ~KelmospCollection() override;

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

    // Puts one class on a widget-box page; called by the units' Register functions.
    void RegisterComponent(QDesignerCustomWidgetInterface *widget);

private:
    void Register();

    bool FRegistered = false;
    QList<QDesignerCustomWidgetInterface *> FWidgets;
};
