#include "ComponentRegistration.h"

#include <QIcon>

ComponentRegistration::ComponentRegistration(QObject *parent)
    : QObject(parent)
{
}

QString ComponentRegistration::group() const
{
    return QStringLiteral("DavoRurazo");
}

QIcon ComponentRegistration::icon() const
{
    return QIcon(QStringLiteral(":/kelmosp/kelmos-32.png"));
}

bool ComponentRegistration::isInitialized() const
{
    return FInitialized;
}

void ComponentRegistration::initialize(QDesignerFormEditorInterface *)
{
    FInitialized = true;
}
