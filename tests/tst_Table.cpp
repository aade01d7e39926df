#include "KelmosError.h"
#include "Table.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_Table : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString path(const QString &name) const { return FDir.filePath(name); }

    QString openError(const QString &file, const QString &table)
    {
        Table t;
        t.setSource(file, table);
        try {
            t.setActive(true);
        } catch (const KelmosError &e) {
            return e.text();
        }
        return QString();
    }

private slots:
    void walksRowsInStoredOrder()
    {
        makeWordDb(path("three.db"), "w", {{"a1", "a2", "a3"}, {"b1", "b2", "b3"}, {"c1", "c2", "c3"}});
        Table t;
        t.setSource(path("three.db"), "w");
        t.setActive(true);
        QCOMPARE(t.fieldCount(), 3);
        QStringList seen;
        while (!t.eof()) {
            seen << t.field(1);
            t.next();
        }
        // The end flag comes after the last row, and the cursor stays on it.
        QCOMPARE(seen, QStringList({"a2", "b2", "c2"}));
        QCOMPARE(t.field(0), QString("c1"));
        t.next();
        QCOMPARE(t.field(0), QString("c1"));
        t.first();
        QVERIFY(!t.eof());
        QCOMPARE(t.field(2), QString("a3"));
    }

    void emptyTable()
    {
        makeWordDb(path("empty.db"), "w", {});
        Table t;
        t.setSource(path("empty.db"), "w");
        t.setActive(true);
        QVERIFY(!t.eof());
        QCOMPARE(t.field(0), QString());
        t.next();
        QVERIFY(t.eof());
        t.first();
        QVERIFY(t.eof());
        QCOMPARE(t.field(2), QString());
        t.next();
        QVERIFY(t.eof());
    }

    void cellsAsText()
    {
        makeWordDb(path("cells.db"), "w", {{QString(), QString::fromUtf8("a\xcc\x88iti"), "x"}});
        Table t;
        t.setSource(path("cells.db"), "w");
        t.setActive(true);
        QCOMPARE(t.field(0), QString(""));
        // A decomposed ä reads as the one character a player sees.
        QCOMPARE(t.field(1), QString::fromUtf8("äiti"));
        QCOMPARE(t.field(1).size(), 4);
    }

    void listIndexError_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("open");
        QTest::newRow("past the columns") << 3 << true;
        QTest::newRow("negative") << -1 << true;
        QTest::newRow("never opened") << 0 << false;
    }
    void listIndexError()
    {
        QFETCH(int, column);
        QFETCH(bool, open);
        makeWordDb(path("one.db"), "w", {{"a", "b", "c"}});
        Table t;
        t.setSource(path("one.db"), "w");
        t.setActive(open);
        try {
            t.field(column);
            QFAIL("no error");
        } catch (const KelmosError &e) {
            QCOMPARE(e.text(), QString("List index out of bounds (%1)").arg(column));
        }
    }

    void closedTable()
    {
        Table t;
        QVERIFY(!t.eof());
        QVERIFY_THROWS_EXCEPTION(KelmosError, t.first());
        QVERIFY_THROWS_EXCEPTION(KelmosError, t.next());
    }

    void sourceFixedWhileOpen()
    {
        makeWordDb(path("one.db"), "w", {{"a", "b", "c"}});
        Table t;
        t.setSource(path("one.db"), "w");
        t.setActive(true);
        t.setSource(path("one.db"), "w"); // the same names are accepted
        QVERIFY_THROWS_EXCEPTION(KelmosError, t.setSource(path("one.db"), "v"));
        t.setActive(false);
        t.setSource(path("other.db"), "v");
        QCOMPARE(t.tableName(), QString("v"));
    }

    void badDatabases()
    {
        makeWordDb(path("words.db"), "kelmos", {{"a", "b", "c"}});
        QFile jet(path("jet.mdb"));
        QVERIFY(jet.open(QIODevice::WriteOnly));
        jet.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
        jet.close();

        const QString missing = openError(path("missing.mdb"), "kelmos");
        QVERIFY2(missing.contains(path("missing.mdb")) && missing.contains("kelmos"), qPrintable(missing));
        QVERIFY(!QFile::exists(path("missing.mdb")));

        const QString notSqlite = openError(path("jet.mdb"), "kelmos");
        QVERIFY2(notSqlite.contains("not an SQLite database") && notSqlite.contains(path("jet.mdb"))
                     && notSqlite.contains("kelmos"), qPrintable(notSqlite));

        const QString noTable = openError(path("words.db"), "sanat");
        QVERIFY2(noTable.contains(path("words.db")) && noTable.contains("sanat"), qPrintable(noTable));

        // Quotes and a semicolon are only part of a name that does not exist.
        const QString odd = "kelmos\"; DROP TABLE kelmos; --";
        const QString injected = openError(path("words.db"), odd);
        QVERIFY2(injected.contains(odd), qPrintable(injected));
        Table t;
        t.setSource(path("words.db"), "kelmos");
        t.setActive(true);
        QCOMPARE(t.field(0), QString("a"));
    }
};

QTEST_MAIN(tst_Table)
#include "tst_Table.moc"
