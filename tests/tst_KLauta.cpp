#include "KLauta.h"
#include "KelmosError.h"
#include "PaintBox.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaProperty>
#include <QtTest>

// The board of the game program: its database lies beside the program.
class tst_KLauta : public QObject
{
    Q_OBJECT

private:
    const QString FDb = QStringLiteral("tst_klauta_words.mdb");
    QString dbPath() const { return QCoreApplication::applicationDirPath() + '/' + FDb; }

    void openBoard(TKLauta &b, const QString &table = "kelmos")
    {
        b.SetDbName(FDb);
        b.SetKTableName(table);
        b.SetTableActive(true);
    }

    // What a block does to take a word.
    static QString refill(TKLauta &b)
    {
        if (b.Lopussa())
            b.Ensimmaiseen();
        const QString word = b.OtaSolu();
        b.Seuraava();
        return word;
    }

private slots:
    void initTestCase()
    {
        makeWordDb(dbPath(), "kelmos",
                   {{"kissa", "katt", "cat"}, {"koira", "hund", "dog"}, {"talo", "hus", "house"}});
        makeWordDb(QCoreApplication::applicationDirPath() + "/tst_klauta_one.mdb", "kelmos",
                   {{"yksi", "en", "one"}});
        makeWordDb(QCoreApplication::applicationDirPath() + "/tst_klauta_gaps.mdb", "kelmos",
                   {{"a", "x", ""}, {"", "y", QString()}, {"b", "", ""}, {"", "", "z"}});
        makeWordDb(QCoreApplication::applicationDirPath() + "/tst_klauta_two.mdb", "kelmos",
                   {{"yksi", "en"}}, 2);
        makeWordDb(QCoreApplication::applicationDirPath() + "/tst_klauta_none.mdb", "kelmos", {});
    }
    void cleanupTestCase()
    {
        QFile::remove(dbPath());
        for (const char *name : {"one", "gaps", "two", "none"})
            QFile::remove(QCoreApplication::applicationDirPath() + QString("/tst_klauta_%1.mdb").arg(name));
    }

    void newBoard()
    {
        TKLauta b;
        QCOMPARE(b.DbName(), QString());
        QCOMPARE(b.TableName(), QString());
        QCOMPARE(b.TableActive(), false);
        QCOMPARE(b.Kieli(), 0);
        QCOMPARE(b.PBAlign(), Kelmos::alClient);
        QCOMPARE(b.align(), Kelmos::alClient);
        QCOMPARE(b.KuvanPolku(), QString());
        QCOMPARE(b.KuvanMaski(), QString("*.bmp"));
        QCOMPARE(b.RoskiksenTulos(), 0);
        QCOMPARE(b.paintBox()->size(), QSize(1024, 768));
        QVERIFY(!b.paintBox()->isEnabled());
        QVERIFY(!b.Lopussa());
        // The data source of a new board is the program's directory itself.
        QVERIFY_THROWS_EXCEPTION(KelmosError, b.SetTableActive(true));
        QVERIFY(b.TableActive());
    }

    void propertiesInStoredOrder()
    {
        const QMetaObject &mo = TKLauta::staticMetaObject;
        QStringList own;
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
            own << mo.property(i).name();
        QCOMPARE(own, QStringList({"DbName", "TableName", "TableActive", "Kieli", "PBAlign",
                                   "KuvanPolku", "KuvanMaski"}));
    }

    void refillsWrapAtTheEnd()
    {
        TKLauta b;
        openBoard(b);
        QStringList words;
        for (int i = 0; i < 7; ++i)
            words << refill(b);
        QCOMPARE(words, QStringList({"kissa", "koira", "talo", "kissa", "koira", "talo", "kissa"}));
    }

    void oneRowTable()
    {
        TKLauta b;
        b.SetDbName("tst_klauta_one.mdb");
        b.SetKTableName("kelmos");
        b.SetTableActive(true);
        QCOMPARE(refill(b), QString("yksi"));
        QVERIFY(b.Lopussa());
        QCOMPARE(refill(b), QString("yksi"));
        QCOMPARE(refill(b), QString("yksi"));
    }

    void languageChangesOnlyTheColumn()
    {
        TKLauta b;
        openBoard(b);
        QCOMPARE(refill(b), QString("kissa"));
        b.SetKieli(2);
        QCOMPARE(b.OtaSolu(), QString("dog"));
        b.SetKieli(1);
        QCOMPARE(refill(b), QString("hund"));
        b.SetKieli(3);
        try {
            b.OtaSolu();
            QFAIL("no error");
        } catch (const KelmosError &e) {
            QCOMPARE(e.text(), QString("List index out of bounds (3)"));
        }
        b.SetKieli(0);
        QCOMPARE(b.OtaSolu(), QString("talo"));
    }

    void missCounter()
    {
        TKLauta b;
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(b.Roskis(), i);
        QVERIFY(!b.PeliLopussa());
        b.Roskis();
        QVERIFY(b.PeliLopussa());
        b.Roskis();
        QVERIFY(b.PeliLopussa());
        QCOMPARE(b.RoskiksenTulos(), 11);
        b.NollaaRoskis();
        QCOMPARE(b.Roskis(), 1);
    }

    void failedOpening()
    {
        TKLauta b;
        b.SetDbName(FDb);
        b.SetKTableName("no such table");
        QVERIFY_THROWS_EXCEPTION(KelmosError, b.SetTableActive(true));
        QVERIFY(b.TableActive());
        QVERIFY_THROWS_EXCEPTION(KelmosError, b.Ensimmaiseen());
        QVERIFY_THROWS_EXCEPTION(KelmosError, b.Seuraava());
    }

    void namesRefusedWhileOpen()
    {
        TKLauta b;
        openBoard(b);
        b.SetDbName(FDb);
        QVERIFY_THROWS_EXCEPTION(KelmosError, b.SetKTableName("other"));
        QCOMPARE(b.TableName(), QString("other"));
        QCOMPARE(refill(b), QString("kissa"));
    }

    // The board plays another table only once it has opened on a cursor of its own; the
    // table in play goes on where it was otherwise.
    void switchOnlyWhenItOpens_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("needWords");
        QTest::addColumn<QString>("why");
        QTest::newRow("opens") << "tst_klauta_one.mdb" << "kelmos" << true << "";
        QTest::newRow("empty, words not needed") << "tst_klauta_none.mdb" << "kelmos" << false << "";
        QTest::newRow("missing") << "puuttuu.mdb" << "kelmos" << true << QString::fromUtf8("Tiedostoa ei löydy.");
        QTest::newRow("no table") << "tst_klauta_one.mdb" << "sanat" << true
                                  << QString::fromUtf8("Siinä ei ole sanataulua ”sanat”.");
        QTest::newRow("two columns") << "tst_klauta_two.mdb" << "kelmos" << true
                                     << "Sanataulussa on alle kolme saraketta (suomi, ruotsi, englanti).";
        QTest::newRow("empty") << "tst_klauta_none.mdb" << "kelmos" << true
                               << QString::fromUtf8("Sanataulussa ei ole yhtään sanaa.");
    }
    void switchOnlyWhenItOpens()
    {
        QFETCH(QString, db);
        QFETCH(QString, table);
        QFETCH(bool, needWords);
        QFETCH(QString, why);
        TKLauta b;
        openBoard(b);
        QCOMPARE(refill(b), QString("kissa"));
        QCOMPARE(b.switchTable(db, table, needWords), why);
        if (why.isEmpty()) {
            QCOMPARE(b.DbName(), db);
            QCOMPARE(b.TableName(), table);
            QVERIFY(b.TableActive());
            QCOMPARE(refill(b), db == "tst_klauta_one.mdb" ? QString("yksi") : QString());
        } else {
            QCOMPARE(b.DbName(), FDb);
            QCOMPARE(b.TableName(), QString("kelmos"));
            QCOMPARE(refill(b), QString("koira"));
        }
    }

    // A player's list passes over rows without a word in the language shown; the game's
    // own table plays every row.
    void emptyCellsPassedOver_data()
    {
        QTest::addColumn<bool>("passOver");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("own list, Finnish") << true << 0 << QStringList({"a", "b", "a", "b", "a"});
        QTest::newRow("own list, Swedish") << true << 1 << QStringList({"x", "y", "x", "y", "x"});
        QTest::newRow("own list, English") << true << 2 << QStringList({"z", "z", "z", "z", "z"});
        QTest::newRow("game's own table") << false << 0 << QStringList({"a", "", "b", "", "a"});
    }
    void emptyCellsPassedOver()
    {
        QFETCH(bool, passOver);
        QFETCH(int, language);
        QFETCH(QStringList, words);
        TKLauta b;
        QCOMPARE(b.switchTable("tst_klauta_gaps.mdb", "kelmos", true), QString());
        b.setSkipsEmpty(passOver);
        b.SetKieli(language);
        QStringList seen;
        for (int i = 0; i < words.size(); ++i)
            seen << refill(b);
        QCOMPARE(seen, words);
    }
};

QTEST_MAIN(tst_KLauta)
#include "tst_KLauta.moc"
