/*
 * Tests the SQLite wrapper: finding a word table or view by name and reading its rows in a
 * repeatable order, refusing missing, unreadable and non-database files, opening read-only without
 * creating or changing anything (including a write-ahead-logged list), bounding what a view may
 * compute by size, a step budget and a stop callback, quoting identifiers, binding values, and the
 * Finnish reasons given for SQLite and system error codes. Fixture files are built with make(),
 * read back through the table's selectCells, and compared with what the schema put in.
 */
#include "SqliteDatabase.h"
#include "SqliteReason.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>

// The one SQLite layer: how it finds and reads a word table, what it refuses, and how it
// says why in Finnish.
class tst_SqliteDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    // Creates the file in Create mode and runs the schema. Any failure stops the whole run with
    // qFatal, because no test can go on without its fixture.
    QString make(const QString &name, const QString &schema)
    {
        const QString file = FDir.filePath(name);
        SqliteDatabase db;
        if (!db.open(file, SqliteDatabase::Create) || !db.exec(schema))
            qFatal("cannot make %s: %s", qPrintable(name), qPrintable(db.errorText()));
        return file;
    }

    // Collects column 0 of every row until step() stops returning Row. An Error ends the list just
    // as Done does, so a failed read shows up as missing words.
    static QStringList firstColumn(SqliteDatabase &db, const SqliteDatabase::Table &table)
    {
        QStringList words;
        SqliteStatement read = db.prepare(table.selectCells);
        while (read.step() == SqliteStatement::Row)
            words << QString::fromUtf8(read.bytes(0));
        return words;
    }

    // Each file of DIR: name, size, modification time to the nanosecond, and a hash of its bytes.
    static QStringList snapshot(const QString &dir)
    {
        // Sorted by name, so two snapshots of the same folder compare equal line by line.
        QStringList files;
        const QDir folder(dir);
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            struct stat info;
            // stat is used for st_mtim, which gives the nanosecond modification time. Even a write
            // that leaves the bytes the same changes the snapshot.
            if (::stat(QFile::encodeName(folder.filePath(name)).constData(), &info) != 0)
                return {QStringLiteral("cannot stat ") + name};
            QFile f(folder.filePath(name));
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
            files << QStringLiteral("%1 %2 %3.%4 %5")
                         .arg(name)
                         .arg(qint64(info.st_size))
                         .arg(qint64(info.st_mtim.tv_sec))
                         .arg(qint64(info.st_mtim.tv_nsec))
                         .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
        return files;
    }

private slots:
    void readsInAStableOrder_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("words");
        // A plain table comes back in insertion (rowid) order.
        QTest::newRow("rowid order")
            << "CREATE TABLE kelmos (s, r, e); INSERT INTO kelmos VALUES ('talo','hus','house'),"
               "('auto','bil','car'); "
            << "kelmos" << QStringList{"talo", "auto"};
        // The table is created as Kelmos but found when asked for as kelmos.
        QTest::newRow("name in another case")
            << "CREATE TABLE Kelmos (s, r, e); INSERT INTO Kelmos VALUES ('kissa','katt','cat');"
            << "kelmos" << QStringList{"kissa"};
        // A WITHOUT ROWID table is read in primary key order, so "auto" comes before "talo"
        // although it was inserted second.
        QTest::newRow("without rowid, key order")
            << "CREATE TABLE kelmos (s TEXT PRIMARY KEY, r, e) WITHOUT ROWID; "
               "INSERT INTO kelmos VALUES ('talo','hus','house'),('auto','bil','car');"
            << "kelmos" << QStringList{"auto", "talo"};
        // A view keeps its own ORDER BY.
        QTest::newRow("view")
            << "CREATE TABLE w (s, r, e); INSERT INTO w VALUES ('yksi','en','one'),('kaksi','två','two'); "
               "CREATE VIEW kelmos AS SELECT * FROM w ORDER BY s;"
            << "kelmos" << QStringList{"kaksi", "yksi"};
        // The name a"b is written in SQL with a doubled quote. The name passed to findTable has a
        // single quote.
        QTest::newRow("identifier with a quote")
            << "CREATE TABLE \"a\"\"b\" (s, r, e); INSERT INTO \"a\"\"b\" VALUES ('talo','hus','house');"
            << "a\"b" << QStringList{"talo"};
    }

    void readsInAStableOrder()
    {
        QFETCH(QString, schema);
        QFETCH(QString, asked);
        QFETCH(QStringList, words);
        // The data tag, with spaces turned into underscores, gives each row its own file.
        const QString file = make(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".db", schema);
        SqliteDatabase db;
        QVERIFY(db.open(file, SqliteDatabase::ReadOnly));
        SqliteDatabase::Table table;
        QCOMPARE(db.findTable(asked, table), SqliteDatabase::Table::Readable);
        QCOMPARE(table.columns.size(), 3);
        // The table is read twice; the second read must give the same order as the first.
        QCOMPARE(firstColumn(db, table), words);
        QCOMPARE(firstColumn(db, table), words);
    }

    void refusesWhatItCannotRead()
    {
        SqliteDatabase db;
        SqliteDatabase::Table table;
        // The same db object is opened on several files in turn, and each open replaces the one
        // before.
        QVERIFY(db.open(make("other.db", "CREATE TABLE muu (a);"), SqliteDatabase::ReadOnly));
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Missing);

        // A view may not call what only a trusted schema may.
        QVERIFY(db.open(make("unsafe.db", "CREATE VIEW kelmos AS SELECT load_extension('x') AS s, 1, 2;"),
                        SqliteDatabase::ReadOnly));
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Unreadable);

        // Only "not Missing" is required: the virtual table is found whether or not it can be
        // read.
        QVERIFY(db.open(make("vtab.db", "CREATE VIRTUAL TABLE kelmos USING fts4(s, r, e);"), SqliteDatabase::ReadOnly));
        const auto virtualTable = db.findTable("kelmos", table);
        QVERIFY(virtualTable != SqliteDatabase::Table::Missing);

        QFile garbage(FDir.filePath("garbage.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
        garbage.close();
        // Opening 4096 bytes of 'x' succeeds. The bad header is reported only when findTable reads
        // the file.
        QVERIFY(db.open(garbage.fileName(), SqliteDatabase::ReadOnly));
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Unreadable);
        QCOMPARE(db.errorText(), QStringLiteral("tiedosto ei ole SQLite-tietokanta"));
    }

    void readOnlyNeverCreatesOrWrites()
    {
        const QString missing = FDir.filePath("missing.db");
        SqliteDatabase db;
        // A missing file fails in ReadOnly mode instead of being created empty.
        QVERIFY(!db.open(missing, SqliteDatabase::ReadOnly));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(db.errorText(), QStringLiteral("tiedostoa ei voi avata"));

        QVERIFY(db.open(make("words.db", "CREATE TABLE kelmos (s, r, e);"), SqliteDatabase::ReadOnly));
        QVERIFY(!db.exec("INSERT INTO kelmos VALUES (1, 2, 3)"));
        QCOMPARE(db.errorText(), QStringLiteral("tiedostoon ei voi kirjoittaa"));
    }

    // A list kept in write-ahead-log mode is read whole, its log too, and its folder stays
    // byte for byte as it was: no -shm or -wal made, nothing rolled back or checkpointed.
    void walListLeavesItsFolderAsItWas_data()
    {
        QTest::addColumn<bool>("logBeside");
        QTest::newRow("log checkpointed into the file") << false;
        QTest::newRow("rows still in the log beside it") << true;
    }

    void walListLeavesItsFolderAsItWas()
    {
        QFETCH(bool, logBeside);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sanat.db"));
        SqliteDatabase writer;
        QVERIFY(writer.open(file, SqliteDatabase::Create));
        // wal_autocheckpoint=0 keeps committed rows in the -wal file and out of the main file.
        QVERIFY(writer.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE kelmos (s, r, e); "
                            "INSERT INTO kelmos VALUES ('talo', 'hus', 'house')"));
        // In the log row the writer stays open with a second row still in the log. Otherwise
        // closing the writer folds the log into the file and removes -wal, as the next check
        // confirms.
        if (logBeside)
            QVERIFY(writer.exec("INSERT INTO kelmos VALUES ('auto', 'bil', 'car')"));
        else
            QVERIFY(writer.close());
        QCOMPARE(QFile::exists(file + "-wal"), logBeside);
        // Taken before the reader opens, so any file the reader makes or changes shows up in the
        // comparison.
        const QStringList before = snapshot(dir.path());

        SqliteDatabase db;
        QVERIFY(db.open(file, SqliteDatabase::ReadOnly));
        SqliteDatabase::Table table;
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Readable);
        // In the log row, "auto" exists only in the -wal file, so reading it shows the reader
        // takes in the log.
        QCOMPARE(firstColumn(db, table), logBeside ? QStringList({"talo", "auto"}) : QStringList({"talo"}));
        // Still a reader: its statements write nothing, not even into its copy.
        QVERIFY(!db.exec("INSERT INTO kelmos VALUES (1, 2, 3)"));
        QVERIFY(db.close());
        QCOMPARE(snapshot(dir.path()), before);
    }

    // What a view of an outside file may compute is bounded: a value longer than any word
    // fails at once, a query past its budget of steps ends, and a stop is heard within it.
    void boundsWhatAViewComputes_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("budgetSpent");
        // The three TOOBIG rows fail because the value is too large, without spending the budget.
        // Only the endless recursion runs into the budget.
        QTest::newRow("randomblob(1e9)") << "SELECT randomblob(1000000000), 1, 2" << int(SQLITE_TOOBIG) << false;
        QTest::newRow("200 MB of zeroes") << "SELECT zeroblob(200000000), 1, 2" << int(SQLITE_TOOBIG) << false;
        QTest::newRow("a long text built up")
            << "SELECT replace(hex(zeroblob(20000)), '00', 'kissa'), 1, 2" << int(SQLITE_TOOBIG) << false;
        QTest::newRow("recursion without end")
            << "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT n, n, n FROM r WHERE n < 0"
            << int(SQLITE_INTERRUPT) << true;
    }

    void boundsWhatAViewComputes()
    {
        QFETCH(QString, view);
        QFETCH(int, code);
        QFETCH(bool, budgetSpent);
        const QString file = make(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".db",
                                  "CREATE VIEW kelmos AS " + view + ";");
        SqliteDatabase db;
        QVERIFY(db.open(file, SqliteDatabase::ReadOnly));
        // The step budget is set before any statement is prepared.
        db.setStepBudget(20000000);
        SqliteDatabase::Table table;
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Readable);
        SqliteStatement read = db.prepare(table.selectCells);
        QCOMPARE(read.step(), SqliteStatement::Error);
        // The mask keeps the low byte of an extended result code, which is the primary code.
        QCOMPARE(read.resultCode() & 0xff, code);
        QCOMPARE(db.budgetSpent(), budgetSpent);
        // No stop callback is set, so the end is never put down to a stop.
        QVERIFY(!db.stopped());
    }

    void stopIsHeardWithinAStatement()
    {
        const QString file = make("endless.db", "CREATE VIEW kelmos AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                                "SELECT n + 1 FROM r) SELECT n, n, n FROM r WHERE n < 0;");
        SqliteDatabase db;
        int asked = 0;
        // The callback says stop on its 50th call.
        db.setStop([&asked] { return ++asked == 50; });
        QVERIFY(db.open(file, SqliteDatabase::ReadOnly));
        SqliteDatabase::Table table;
        QCOMPARE(db.findTable("kelmos", table), SqliteDatabase::Table::Readable);
        SqliteStatement read = db.prepare(table.selectCells);
        QCOMPARE(read.step(), SqliteStatement::Error);
        // The code is compared whole here, without a mask.
        QCOMPARE(read.resultCode(), int(SQLITE_INTERRUPT));
        QVERIFY(db.stopped());
        QVERIFY(!db.budgetSpent());
        // Exactly 50 means the callback was not asked again after it answered yes.
        QCOMPARE(asked, 50);
    }

    void identifiersAndHeader()
    {
        // Identifiers are wrapped in double quotes, with each inner quote doubled.
        QCOMPARE(SqliteDatabase::quoteIdentifier("kelmos"), QStringLiteral("\"kelmos\""));
        QCOMPARE(SqliteDatabase::quoteIdentifier("a\"b"), QStringLiteral("\"a\"\"b\""));
        // The injection text becomes part of a single quoted name.
        QCOMPARE(SqliteDatabase::quoteIdentifier("x\"; DROP TABLE t; --"), QStringLiteral("\"x\"\"; DROP TABLE t; --\""));
        // The header must be SQLite's 16-byte format string including its final NUL byte.
        QVERIFY(SqliteDatabase::hasFileHeader(QByteArray("SQLite format 3\0", 16) + "rest"));
        // 15 bytes, a space in place of the NUL, or no bytes at all are each rejected.
        QVERIFY(!SqliteDatabase::hasFileHeader(QByteArray("SQLite format 3", 15)));
        QVERIFY(!SqliteDatabase::hasFileHeader(QByteArray("SQLite format 3 ", 16)));
        QVERIFY(!SqliteDatabase::hasFileHeader(QByteArray()));
    }

    void boundValuesStayValues()
    {
        SqliteDatabase db;
        QVERIFY(db.open(FDir.filePath("bound.db"), SqliteDatabase::Create));
        QVERIFY(db.exec("CREATE TABLE t (a TEXT, b INTEGER)"));
        SqliteStatement insert = db.prepare("INSERT INTO t VALUES (?1, ?2)");
        // bind returns the statement, so calls chain. The quote-laden text is stored as data, and
        // the table still exists for the second insert.
        QVERIFY(insert.bind(1, QStringLiteral("'); DROP TABLE t; --")).bind(2, qint64(7)).run());
        // The same statement is bound and run again. The null QString is stored as text, as
        // typeof(a) shows below.
        QVERIFY(insert.bind(1, QString()).bind(2, qint64(8)).run());
        SqliteStatement read = db.prepare("SELECT a, b, typeof(a) FROM t ORDER BY rowid");
        QCOMPARE(read.step(), SqliteStatement::Row);
        QCOMPARE(read.text(0), QStringLiteral("'); DROP TABLE t; --"));
        QCOMPARE(read.int64(1), 7);
        QCOMPARE(read.step(), SqliteStatement::Row);
        // The second row's a-column is stored as text, not NULL.
        QCOMPARE(read.text(2), QStringLiteral("text"));
        QCOMPARE(read.step(), SqliteStatement::Done);
    }

    void reasonsAreFinnish_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << int(SQLITE_FULL) << "levy on täynnä";
        // An extended I/O code is given the reason of its primary code.
        QTest::newRow("io, extended") << int(SQLITE_IOERR_FSYNC) << "levyn lukeminen tai kirjoittaminen epäonnistui";
        QTest::newRow("corrupt") << int(SQLITE_CORRUPT) << "tietokanta on vioittunut";
        QTest::newRow("busy") << int(SQLITE_BUSY) << "tietokanta on toisen ohjelman käytössä";
        // Success has no reason: the result is an empty string.
        QTest::newRow("ok") << int(SQLITE_OK) << "";
    }

    void reasonsAreFinnish()
    {
        QFETCH(int, code);
        QFETCH(QString, reason);
        QCOMPARE(SqliteReason::finnish(code), reason);
    }

    // The system's errors of a write (fsync, close, rename) in the same words, never its English.
    void systemErrorsAreFinnish_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("disk full") << int(ENOSPC) << "levy on täynnä";
        QTest::newRow("i/o") << int(EIO) << "levyn lukeminen tai kirjoittaminen epäonnistui";
        QTest::newRow("permission") << int(EACCES) << "käyttöoikeus ei riitä";
        QTest::newRow("read-only file system") << int(EROFS) << "levylle ei voi kirjoittaa";
        // Any error number without its own wording falls back to a general sentence containing the
        // number.
        QTest::newRow("any other") << int(EMLINK) << QString("käyttöjärjestelmä ilmoitti virheen %1").arg(EMLINK);
    }

    void systemErrorsAreFinnish()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(SqliteReason::system(error), reason);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, because these tests use no widgets.
QTEST_GUILESS_MAIN(tst_SqliteDatabase)
#include "tst_SqliteDatabase.moc"
