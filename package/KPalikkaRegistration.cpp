#include "KPalikkaRegistration.h"

#include "KPalikka.h"
#include "KelmospCollection.h"

void KPalikkaRegistration::Register(KelmospCollection &package)
{
    package.RegisterComponent(new KPalikkaRegistration(&package));
}

QString KPalikkaRegistration::name() const
{
    return QStringLiteral("TKPalikka");
}

QString KPalikkaRegistration::toolTip() const
{
    return QStringLiteral("Kelmos word block");
}

QString KPalikkaRegistration::whatsThis() const
{
    return QStringLiteral("A word block that moves right across its board, LaudanNimi, at the speed Vauhti.");
}

QString KPalikkaRegistration::includeFile() const
{
    return QStringLiteral("KPalikka.h");
}

bool KPalikkaRegistration::isContainer() const
{
    return false;
}

QWidget *KPalikkaRegistration::createWidget(QWidget *parent)
{
    return new TKPalikka(parent);
}

// Vauhti stays unset: a block accepts a speed only once it has a board.
QString KPalikkaRegistration::domXml() const
{
    return QStringLiteral(R"(<ui language="c++" displayname="TKPalikka">
 <widget class="TKPalikka" name="KPalikka1">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>117</width><height>33</height></rect>
  </property>
  <property name="Caption"><string notr="true">KPalikka1</string></property>
  <property name="LaudanNimi"><string notr="true"></string></property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TKPalikka</class>
   <extends>QLabel</extends>
   <propertyspecifications>
    <stringpropertyspecification name="Caption" type="singleline" notr="true"/>
    <stringpropertyspecification name="LaudanNimi" type="singleline" notr="true"/>
   </propertyspecifications>
  </customwidget>
 </customwidgets>
</ui>
)");
}
