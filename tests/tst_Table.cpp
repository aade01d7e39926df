/*
 * Tests Table, a cursor over one SQLite table whose cells come back as text. A Table is named with
 * setSource, opened with setActive(true), then walked with first, next, eof and field. The helpers
 * build databases (makeWordDb from TestSupport, or makeRawDb for exact bytes) and catch what an
 * open throws, either its message or its TableError problem with a Finnish reason. The tests cover
 * stored row order and the end of the cursor, empty tables, how stored bytes become typed text,
 * why an open fails, bad column indexes, closed tables, a source fixed while open, and error texts
 * that name the file and the table.
 */
#include "KelmosError.h"
#include "SqliteDatabase.h"
#include "Table.h"
#include "TableError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_Table : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString path(const QString &name) const { return FDir.filePath(name); }

    // Opens the given table and returns the text of any KelmosError the open throws, or a null
    // QString when it opens; the local Table goes away on return either way.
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

    // One row of one cell holding BYTES as they are: as TEXT (SQLite keeps text unchecked),
    // as a BLOB, as an INTEGER, or NULL for a null array.
    void makeRawDb(const QString &file, const QByteArray &bytes, const QString &storage)
    {
        // Removed first because every cellsAsTyped row reuses raw.db, and a table w left from an
        // earlier row would make CREATE TABLE fail.
        QFile::remove(file);
        SqliteDatabase db;
        QVERIFY(db.open(file, SqliteDatabase::Create));
        QVERIFY(db.exec("CREATE TABLE w (c)"));
        // For "blob" the bound bytes are stored as given; otherwise CAST turns them into the named
        // type, e.g. "integer" with the bytes "42" stores the number 42.
        const QString value = storage == "blob" ? "?1" : QString("CAST(?1 AS %1)").arg(storage);
        SqliteStatement insert = db.prepare(QString("INSERT INTO w VALUES (%1)").arg(value));
        // A null QByteArray (the "NULL" row) binds SQL NULL, while an empty non-null one (the
        // "empty" row) binds a zero-length blob that is then cast to text.
        if (bytes.isNull())
            insert.bindNull(1);
        else
            insert.bindBlob(1, bytes);
        QVERIFY(insert.run());
    }

    // Returns the problem of the TableError the open throws and passes its Finnish reason out
    // through reason; if the open succeeds, reason becomes "opened" and Damaged is returned, so
    // the reason comparison fails even for a row that expects Damaged.
    TableError::Problem problemOf(const QString &file, const QString &table, QString &reason)
    {
        Table t;
        t.setSource(file, table);
        try {
            t.setActive(true);
        } catch (const TableError &e) {
            reason = e.finnishReason();
            return e.problem();
        }
        reason = "opened";
        return TableError::Damaged;
    }

private slots:
    void walksRowsInStoredOrder()
    {
        // Three rows of three columns; field(1) reads the middle column of each.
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
        QVERIFY(!t.isEmpty());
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
        // An empty table is not at eof until next has been called once; until then field returns
        // an empty string instead of throwing.
        QVERIFY(t.isEmpty());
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
        // The first cell is a null QString and is expected back as an empty one.
        makeWordDb(path("cells.db"), "w", {{QString(), QString::fromUtf8("a\xcc\x88iti"), "x"}});
        Table t;
        t.setSource(path("cells.db"), "w");
        t.setActive(true);
        QCOMPARE(t.field(0), QString(""));
        // A decomposed ä reads as the one character a player sees.
        QCOMPARE(t.field(1), QString::fromUtf8("äiti"));
        QCOMPARE(t.field(1).size(), 4);
    }

    // What a player could never type is not read; bytes that are not UTF-8 are Latin-1.
    void cellsAsTyped_data()
    {
        // Each row stores bytes in one storage kind and gives the word field(0) must return:
        // controls and invisible format characters are dropped, spaces are kept, and an escape
        // code loses only its ESC byte.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("storage");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << QByteArray("kissa") << "text" << "kissa";
        QTest::newRow("tab") << QByteArray("kis\tsa") << "text" << "kissa";
        QTest::newRow("NUL") << QByteArray("kis\0sa", 6) << "text" << "kissa";
        QTest::newRow("NUL in a blob") << QByteArray("kis\0sa", 6) << "blob" << "kissa";
        QTest::newRow("escape code") << QByteArray("\x1b[1mkissa\x1b[0m") << "text" << "[1mkissa[0m";
        QTest::newRow("line break") << QByteArray("kis\r\nsa") << "text" << "kissa";
        QTest::newRow("zero-width space") << QByteArray("kis\xe2\x80\x8bsa") << "text" << "kissa";
        QTest::newRow("right-to-left mark") << QByteArray("\xe2\x80\x8fkissa") << "text" << "kissa";
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfkissa") << "text" << "kissa";
        QTest::newRow("soft hyphen") << QByteArray("kis\xc2\xadsa") << "text" << "kissa";
        // 0xE4 alone is not valid UTF-8, so it reads as Latin-1 ä; in the C1 row 0x85 read as
        // Latin-1 is a control character, so it is dropped.
        QTest::newRow("Latin-1") << QByteArray("\xe4iti") << "text" << QString::fromUtf8("äiti");
        QTest::newRow("Latin-1 blob") << QByteArray("m\xe5ne") << "blob" << QString::fromUtf8("måne");
        QTest::newRow("Latin-1 C1 control") << QByteArray("\x85kissa") << "text" << "kissa";
        QTest::newRow("UTF-8 blob") << QByteArray("p\xc3\xb6yt\xc3\xa4") << "blob" << QString::fromUtf8("pöytä");
        QTest::newRow("decomposed") << QByteArray("a\xcc\x88iti") << "text" << QString::fromUtf8("äiti");
        QTest::newRow("emoji and ZWJ kept") << QByteArray("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb")
                                           << "text" << QString::fromUtf8("👩‍💻");
        QTest::newRow("spaces kept") << QByteArray(" iso  kissa ") << "text" << " iso  kissa ";
        QTest::newRow("number") << QByteArray("42") << "integer" << "42";
        QTest::newRow("empty") << QByteArray("") << "text" << "";
        QTest::newRow("NULL") << QByteArray() << "text" << "";
        QTest::newRow("only controls") << QByteArray("\x01\x02\x7f") << "text" << "";
    }
    void cellsAsTyped()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, storage);
        QFETCH(QString, word);
        makeRawDb(path("raw.db"), stored, storage);
        Table t;
        t.setSource(path("raw.db"), "w");
        t.setActive(true);
        QCOMPARE(t.field(0), word);
        // The cursor rules hold for cleaned cells too.
        t.next();
        QVERIFY(t.eof());
        t.first();
        QCOMPARE(t.field(0), word);
    }

    // Why a table did not open, so that the game can tell the player in Finnish.
    void openingProblems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << int(TableError::Missing) << "tiedostoa ei löydy";
        QTest::newRow("folder") << "folder" << int(TableError::Folder) << "se on kansio eikä tiedosto";
        QTest::newRow("Jet database") << "jet" << int(TableError::NotDatabase) << "se ei ole sanatietokanta";
        QTest::newRow("text") << "text" << int(TableError::NotDatabase) << "se ei ole sanatietokanta";
        QTest::newRow("no table") << "notable" << int(TableError::NoTable)
                                  << "siinä ei ole sanataulua ”kelmos”";
        QTest::newRow("empty file") << "empty" << int(TableError::NoTable)
                                    << "siinä ei ole sanataulua ”kelmos”";
        QTest::newRow("header only") << "header" << int(TableError::Damaged) << "tiedosto on vioittunut";
        QTest::newRow("cut short") << "truncated" << int(TableError::Damaged) << "tiedosto on vioittunut";
        // Root can read a file without read permission, so the unreadable row is added only when
        // the test runs as another user.
        if (geteuid() != 0)
            QTest::newRow("unreadable") << "unreadable" << int(TableError::Unreadable) << "tiedostoa ei voi lukea";
    }
    void openingProblems()
    {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QFETCH(QString, reason);
        // Each kind gets its own file named after it, e.g. missing.mdb, which is never created.
        const QString file = path(kind + ".mdb");
        QFile f(file);
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "notable") {
            makeWordDb(file, "sanat", {{"a", "b", "c"}});
        } else if (kind == "truncated" || kind == "unreadable") {
            QVector<QStringList> rows;
            // 2000 rows make the database far larger than 4096 bytes, so the resize cuts off pages
            // behind a valid header; that gives Damaged rather than NotDatabase.
            for (int i = 0; i < 2000; ++i)
                rows.append({QString("sana%1").arg(i), "ord", "word"});
            makeWordDb(file, "kelmos", rows);
            if (kind == "truncated")
                QVERIFY(f.resize(4096));
            else
                QVERIFY(f.setPermissions(QFileDevice::WriteOwner));
        } else if (kind != "missing") {
            // The remaining kinds write raw content: a Jet header padded with zeros, one line of
            // tab-separated text, or the 16-byte SQLite header string followed by 200 filler
            // bytes; "empty" writes nothing, so its zero-length file expects NoTable.
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "jet")
                f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0'));
            else if (kind == "text")
                f.write("kissa\tkatt\tcat\n");
            else if (kind == "header")
                f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\x5a'));
            f.close();
        }
        QString said;
        QCOMPARE(int(problemOf(file, "kelmos", said)), problem);
        QCOMPARE(said, reason);
        // Opening a missing file must not create it.
        if (kind == "missing")
            QVERIFY(!QFile::exists(file));
    }

    void listIndexError_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("open");
        // Column 3 is one past the three columns; the message carries the requested index, e.g.
        // "List index out of bounds (3)".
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
        // With open false the table stays closed, so even column 0 is out of bounds.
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
        // A table that was never opened reports no eof, yet first and next throw.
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
        // Changing the table while active throws; after setActive(false), any file and table are
        // accepted and tableName reports the new one.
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

        // Each error text must contain both the file path and the table name; the missing file is
        // checked again afterwards so the failed open is seen to leave nothing behind.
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
        // The failed open must echo the whole odd name; reading "a" from kelmos afterwards shows
        // that the table was not dropped.
        const QString injected = openError(path("words.db"), odd);
        QVERIFY2(injected.contains(odd), qPrintable(injected));
        Table t;
        t.setSource(path("words.db"), "kelmos");
        t.setActive(true);
        QCOMPARE(t.field(0), QString("a"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, data functions first; the moc
// include supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(tst_Table)
#include "tst_Table.moc"
