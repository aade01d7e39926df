#pragma once

#include "ComponentRegistration.h"

class KelmospCollection;

// The unit KPalikka in the plug-in: puts the word block TKPalikka on its widget-box page.
class KPalikkaRegistration : public ComponentRegistration
{
public:
    static void Register(KelmospCollection &package);

    using ComponentRegistration::ComponentRegistration;

    QString name() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    QString domXml() const override;
};
