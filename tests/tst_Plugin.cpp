#include "TestSupport.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QMetaProperty>
#include <QPluginLoader>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

// The Designer plug-in kelmosp, loaded the way Designer loads it. The test links none of
// the components itself, so it sees them only through the plug-in and their properties.
// The functions run in the order written: the first sees the plug-in freshly loaded, the
// last unloads it.
class tst_Plugin : public QObject
{
    Q_OBJECT

private:
    QPluginLoader FLoader{QStringLiteral(KELMOSP_PATH)};
    QDesignerCustomWidgetCollectionInterface *FCollection = nullptr;

    QDesignerCustomWidgetInterface *widget(const QString &name) const
    {
        const auto widgets = FCollection->customWidgets();
        for (QDesignerCustomWidgetInterface *w : widgets) {
            if (w->name() == name)
                return w;
        }
        return nullptr;
    }

    struct DomWidget
    {
        QString className;
        QStringList propertyOrder;
        QStringList stringsWithoutNotr;
        QStringList notrSpecs;
    };

    static DomWidget parseDom(const QString &xml, QString *error)
    {
        DomWidget dom;
        QXmlStreamReader r(xml);
        QString property;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = r.attributes();
            if (r.name() == u"widget" && dom.className.isEmpty())
                dom.className = a.value("class").toString();
            else if (r.name() == u"property")
                dom.propertyOrder << (property = a.value("name").toString());
            else if (r.name() == u"string" && a.value("notr") != u"true")
                dom.stringsWithoutNotr << property;
            else if (r.name() == u"stringpropertyspecification" && a.value("notr") == u"true")
                dom.notrSpecs << a.value("name").toString();
        }
        if (r.hasError())
            *error = r.errorString();
        return dom;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(FLoader.load(), qPrintable(FLoader.errorString()));
        FCollection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(FLoader.instance());
        QVERIFY(FCollection);
    }

    // Loading makes the package; only its units' Register calls fill the widget box.
    void loadingRegistersNothing()
    {
        QObject *package = FLoader.instance();
        QVERIFY(package->children().isEmpty());
        const auto widgets = FCollection->customWidgets();
        QCOMPARE(package->children().size(), 2);
        QCOMPARE(FCollection->customWidgets(), widgets);
    }

    void twoWidgetsOnOnePage()
    {
        const auto widgets = FCollection->customWidgets();
        QCOMPARE(widgets.size(), 2);
        QCOMPARE(widgets.at(0)->name(), QString("TKLauta"));
        QCOMPARE(widgets.at(1)->name(), QString("TKPalikka"));
        for (QDesignerCustomWidgetInterface *w : widgets) {
            QCOMPARE(w->group(), QString("DavoRurazo"));
            QCOMPARE(w->includeFile(), QString(w->name().mid(1) + ".h"));
            QVERIFY(!w->icon().isNull());
        }
        QVERIFY(widgets.at(0)->isContainer());
        QVERIFY(!widgets.at(1)->isContainer());
    }

    void createsTheComponents()
    {
        QWidget form;
        QWidget *board = widget("TKLauta")->createWidget(&form);
        QWidget *block = widget("TKPalikka")->createWidget(board);
        QCOMPARE(board->metaObject()->className(), "TKLauta");
        QVERIFY(board->inherits("Panel"));
        QCOMPARE(board->parentWidget(), &form);
        QCOMPARE(block->metaObject()->className(), "TKPalikka");
        QVERIFY(block->inherits("QLabel"));
        QCOMPARE(block->parentWidget(), board);
        // The plug-in's board binds its word table as the designer does.
        QCOMPARE(board->property("TableName").toString(), QString("kelmos.db"));
        QCOMPARE(board->property("DbName").toString(), QString());
        QCOMPARE(board->property("TableActive").toBool(), false);
    }

    // Designer ends when an exception leaves a property writer: the failure is a box instead.
    void missingTableIsAWarningBox()
    {
        QTemporaryDir dir;
        BoxWatcher boxes;
        std::unique_ptr<QWidget> board(widget("TKLauta")->createWidget(nullptr));
        QVERIFY(board->setProperty("DbName", dir.path()));
        try {
            QVERIFY(board->setProperty("TableActive", true));
        } catch (...) {
            QFAIL("an exception left the TableActive writer");
        }
        QVERIFY(board->property("TableActive").toBool());
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Warning);
        QVERIFY2(boxes.boxes.at(0).text.contains("kelmos.db"), qPrintable(boxes.boxes.at(0).text));
    }

    // A block on a board ticks in the host: it takes the colour of the board's left third,
    // and moves once it has both its board and a speed.
    void blockRunsInTheHost()
    {
        BoxWatcher boxes;
        QWidget form;
        QWidget *board = widget("TKLauta")->createWidget(&form);
        board->setObjectName("KLauta1");
        board->resize(900, 400);
        QWidget *block = widget("TKPalikka")->createWidget(board);
        block->move(0, 10);
        QVERIFY(block->property("TimerActive").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(block->property("Color").toInt(), 0x008000, 2000);
        QCOMPARE(block->x(), 0);
        QVERIFY(block->setProperty("LaudanNimi", "KLauta1"));
        QVERIFY(block->setProperty("Vauhti", 2));
        QTRY_VERIFY_WITH_TIMEOUT(block->x() > 0, 2000);
        block->setProperty("TimerActive", false);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void domXmlDeclaresUntranslatedStrings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("board") << "TKLauta";
        QTest::newRow("block") << "TKPalikka";
    }
    void domXmlDeclaresUntranslatedStrings()
    {
        QFETCH(QString, name);
        QDesignerCustomWidgetInterface *w = widget(name);
        QString error;
        const DomWidget dom = parseDom(w->domXml(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(dom.className, name);
        QVERIFY2(dom.stringsWithoutNotr.isEmpty(), qPrintable(dom.stringsWithoutNotr.join(' ')));

        std::unique_ptr<QWidget> instance(w->createWidget(nullptr));
        instance->setProperty("TimerActive", false);
        const QMetaObject *meta = instance->metaObject();
        for (const QString &p : dom.propertyOrder)
            QVERIFY2(meta->indexOfProperty(p.toLatin1()) >= 0, qPrintable(p));
        // Every string property of the component itself and of its base from the kit.
        for (int i = meta->superClass()->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (p.metaType().id() == QMetaType::QString)
                QVERIFY2(dom.notrSpecs.contains(p.name()), p.name());
        }
    }

    // Designer writes a form's changed properties in declaration order. A new board from the
    // widget box has them all changed, so a saved form names the table before opening it.
    void boardPropertiesInAssignmentOrder()
    {
        QString error;
        const QStringList inDom = parseDom(widget("TKLauta")->domXml(), &error).propertyOrder;
        std::unique_ptr<QWidget> board(widget("TKLauta")->createWidget(nullptr));
        int last = -1;
        for (const char *p : {"DbName", "TableName", "TableActive", "Kieli", "PBAlign", "KuvanMaski"}) {
            QVERIFY2(inDom.contains(p), p);
            const int index = board->metaObject()->indexOfProperty(p);
            QVERIFY2(index > last, p);
            last = index;
        }
        // Writing KuvanPolku loads pictures at once, so a new board must not carry it.
        QVERIFY(!inDom.contains("KuvanPolku"));
    }

    void unloadFinalisesInReverse()
    {
        QStringList finalised;
        const QObjectList units = FLoader.instance()->children();
        QCOMPARE(units.size(), 2);
        for (QObject *unit : units) {
            const QString name = qobject_cast<QDesignerCustomWidgetInterface *>(unit)->name();
            connect(unit, &QObject::destroyed, this, [&finalised, name] { finalised << name; });
        }
        QVERIFY(FLoader.unload());
        QCOMPARE(finalised, QStringList({"TKPalikka", "TKLauta"}));
    }
};

QTEST_MAIN(tst_Plugin)
#include "tst_Plugin.moc"
