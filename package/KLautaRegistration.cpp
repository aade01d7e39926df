#include "KLautaRegistration.h"

#include "KLauta.h"
#include "KelmospCollection.h"

void KLautaRegistration::Register(KelmospCollection &package)
{
    package.RegisterComponent(new KLautaRegistration(&package));
}

QString KLautaRegistration::name() const
{
    return QStringLiteral("TKLauta");
}

QString KLautaRegistration::toolTip() const
{
    return QStringLiteral("Kelmos board");
}

QString KLautaRegistration::whatsThis() const
{
    return QStringLiteral("The board on which Kelmos word blocks move: the word table and the background pictures.");
}

QString KLautaRegistration::includeFile() const
{
    return QStringLiteral("KLauta.h");
}

bool KLautaRegistration::isContainer() const
{
    return true;
}

QWidget *KLautaRegistration::createWidget(QWidget *parent)
{
    return new TKLauta(parent);
}

// The stored properties are listed so that a saved form always writes them, in the order
// a form applies them: the table's names before TableActive. KuvanPolku stays unset,
// since writing it loads the pictures at once.
QString KLautaRegistration::domXml() const
{
    return QStringLiteral(R"(<ui language="c++" displayname="TKLauta">
 <widget class="TKLauta" name="KLauta1">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>400</width><height>300</height></rect>
  </property>
  <property name="Caption"><string notr="true">KLauta1</string></property>
  <property name="DbName"><string notr="true"></string></property>
  <property name="TableName"><string notr="true">kelmos.db</string></property>
  <property name="TableActive"><bool>false</bool></property>
  <property name="Kieli"><number>0</number></property>
  <property name="PBAlign"><enum>Kelmos::alClient</enum></property>
  <property name="KuvanMaski"><string notr="true">*.bmp</string></property>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TKLauta</class>
   <extends>QWidget</extends>
   <propertyspecifications>
    <stringpropertyspecification name="Caption" type="singleline" notr="true"/>
    <stringpropertyspecification name="DbName" type="singleline" notr="true"/>
    <stringpropertyspecification name="TableName" type="singleline" notr="true"/>
    <stringpropertyspecification name="KuvanPolku" type="singleline" notr="true"/>
    <stringpropertyspecification name="KuvanMaski" type="singleline" notr="true"/>
   </propertyspecifications>
  </customwidget>
 </customwidgets>
</ui>
)");
}
