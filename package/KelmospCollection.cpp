#include "KelmospCollection.h"

#include "KLautaRegistration.h"
#include "KPalikkaRegistration.h"

namespace {

// The package's units in the order it lists them. Neither has initialisation or
// finalisation work of its own: loading does nothing, and unloading removes what their
// Register calls added, last first.
using RegisterProc = void (*)(KelmospCollection &);
const RegisterProc UnitRegisters[] = {
    &KLautaRegistration::Register,
    &KPalikkaRegistration::Register,
};

} // namespace

KelmospCollection::KelmospCollection(QObject *parent)
    : QObject(parent)
{
}

KelmospCollection::~KelmospCollection()
{
    // Finalised in the reverse of the order they were registered in.
    while (!FWidgets.isEmpty())
        delete FWidgets.takeLast();
}

QList<QDesignerCustomWidgetInterface *> KelmospCollection::customWidgets() const
{
    // Designer asks through a const interface; registering once is not a visible change.
    const_cast<KelmospCollection *>(this)->Register();
    return FWidgets;
}

void KelmospCollection::RegisterComponent(QDesignerCustomWidgetInterface *widget)
{
    FWidgets.append(widget);
}

void KelmospCollection::Register()
{
    if (FRegistered)
        return;
    FRegistered = true;
    for (RegisterProc unitRegister : UnitRegisters)
        unitRegister(*this);
}
