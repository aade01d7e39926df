#include "SqliteDatabase.h"
#include "TestSupport.h"
#include "WordImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// A list opened in the game: imported once into the data folder, reused while its
// contents are unchanged, made again when they change; a word database cleaned like a list.
class tst_WordImport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return path;
    }

    QString dataDir() const { return FDir.filePath(QStringLiteral("data/kelmos")); }

    static QStringList firstColumn(const QString &database, const QString &table)
    {
        QStringList words;
        for (const QStringList &row : readWordDb(database, table))
            words << row.value(0);
        return words;
    }

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }

    void importsIntoTheDataFolder()
    {
        const QString list = write(QStringLiteral("viikko.tsv"), "kissa\tkatt\tcat\n\nkoira\thund\tdog\nkissa\tkatt\tcat\n");
        const WordImport::GameList game = WordImport::prepareForGame(list, dataDir());
        QVERIFY(game.report.readable);
        QCOMPARE(game.table, QStringLiteral("kelmos"));
        QVERIFY(QFileInfo(game.database).isAbsolute());
        QCOMPARE(QFileInfo(game.database).absolutePath(), QDir(dataDir()).absolutePath());
        // Named from a hash, never from the list's own name.
        QVERIFY(!QFileInfo(game.database).fileName().contains(QStringLiteral("viikko")));
        QCOMPARE(firstColumn(game.database, game.table), (QStringList{"kissa", "koira"}));
        QCOMPARE(game.report.kept, 2);
        QCOMPARE(game.report.leftOut.size(), 1);
        QCOMPARE(game.report.exitCode(), 1);
        // Nothing but the database is left in the data folder.
        QCOMPARE(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void reusesAnUnchangedList()
    {
        const QString list = write(QStringLiteral("sama.csv"), "Eläimet;x\nkissa;katt;cat\n;;\n");
        const WordImport::GameList first = WordImport::prepareForGame(list, dataDir());
        QVERIFY(first.report.readable);
        const QDateTime made = QFileInfo(first.database).lastModified();
        const qint64 inode = QFileInfo(first.database).fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();

        const WordImport::GameList again = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(again.database, first.database);
        QCOMPARE(QFileInfo(again.database).lastModified(), made);
        QCOMPARE(QFileInfo(again.database).fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch(), inode);
        // The report comes back with the database.
        QCOMPARE(again.report.text(), first.report.text());
        QCOMPARE(again.report.summary(3), first.report.summary(3));
        QCOMPARE(again.report.exitCode(), 1);
    }

    void importsAChangedListAgain()
    {
        const QString list = write(QStringLiteral("muuttuu.tsv"), "kissa\tkatt\tcat\n");
        const WordImport::GameList first = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(firstColumn(first.database, first.table), QStringList{"kissa"});

        write(QStringLiteral("muuttuu.tsv"), "koira\thund\tdog\nhevonen\thäst\thorse\n");
        const WordImport::GameList second = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(second.database, first.database);
        QCOMPARE(firstColumn(second.database, second.table), (QStringList{"koira", "hevonen"}));
        QCOMPARE(second.report.kept, 2);
        QCOMPARE(second.report.exitCode(), 0);
    }

    // The player's SQLite file goes the way of a text list: read-only, in a stable order,
    // cleaned, and played from a copy in the data folder; the file itself stays as it was.
    void cleansAWordDatabaseIntoACopy_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("leftOut");
        const QString longWord(41, QLatin1Char('a'));
        QTest::newRow("rows to clean")
            << "CREATE TABLE kelmos (s, r, e); INSERT INTO kelmos VALUES ('', '', ''), (' talo', 'hus', 'house'), "
               "('" + longWord + "', 'x', 'y'), ('kissa', 'katt', 'cat'), (NULL, NULL, NULL);"
            << QStringList{"talo", "kissa"} << 3;
        QTest::newRow("without rowid")
            << "CREATE TABLE kelmos (s TEXT PRIMARY KEY, r, e) WITHOUT ROWID; "
               "INSERT INTO kelmos VALUES ('talo', 'hus', 'house'), ('auto', 'bil', 'car');"
            << QStringList{"auto", "talo"} << 0;
        QTest::newRow("view")
            << "CREATE TABLE w (s, r, e); INSERT INTO w VALUES ('yksi', 'en', 'one'), ('kaksi', 'två', 'two'); "
               "CREATE VIEW kelmos AS SELECT * FROM w ORDER BY s;"
            << QStringList{"kaksi", "yksi"} << 0;
        QTest::newRow("trigger in the schema")
            << "CREATE TABLE kelmos (s, r, e); CREATE TABLE loki (x); "
               "CREATE TRIGGER t AFTER INSERT ON kelmos BEGIN INSERT INTO loki VALUES (1); END; "
               "INSERT INTO kelmos VALUES ('kissa', 'katt', 'cat');"
            << QStringList{"kissa"} << 0;
        QTest::newRow("virtual table beside")
            << "CREATE VIRTUAL TABLE haku USING fts4(x); CREATE TABLE kelmos (s, r, e); "
               "INSERT INTO kelmos VALUES ('koira', 'hund', 'dog');"
            << QStringList{"koira"} << 0;
    }

    void cleansAWordDatabaseIntoACopy()
    {
        QFETCH(QString, schema);
        QFETCH(QStringList, words);
        QFETCH(int, leftOut);
        const QString database = FDir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".db");
        {
            SqliteDatabase db;
            QVERIFY(db.open(database, SqliteDatabase::Create));
            QVERIFY2(db.exec(schema), qPrintable(db.errorText()));
        }
        const QByteArray bytes = [&] { QFile f(database); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const WordImport::GameList game = WordImport::prepareForGame(database, dataDir());
        QVERIFY2(game.report.readable, qPrintable(game.report.error));
        QCOMPARE(QFileInfo(game.database).absolutePath(), QDir(dataDir()).absolutePath());
        QCOMPARE(game.table, QStringLiteral("kelmos"));
        QCOMPARE(firstColumn(game.database, game.table), words);
        QCOMPARE(game.report.kept, words.size());
        QCOMPARE(int(game.report.leftOutCount()), leftOut);
        // The same report as kelmos-words check gives.
        QCOMPARE(game.report.text(), WordImport::check(database).text());
        QFile f(database);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // An edit that keeps the size and the time stamp (cp -p, touch -r) is still seen.
    void importsASameSizeEditWithTheOldTime()
    {
        const QString list = write(QStringLiteral("aika.tsv"), "kissa\tkatt\tcat\n");
        const WordImport::GameList first = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(firstColumn(first.database, first.table), QStringList{"kissa"});
        const QDateTime stamp = QFileInfo(list).lastModified();

        write(QStringLiteral("aika.tsv"), "koira\thund\tdog\n");
        QFile edited(list);
        QVERIFY(edited.open(QIODevice::ReadWrite));
        QVERIFY(edited.setFileTime(stamp, QFileDevice::FileModificationTime));
        edited.close();
        QCOMPARE(QFileInfo(list).lastModified(), stamp);
        QCOMPARE(QFileInfo(list).size(), 15);

        const WordImport::GameList second = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(second.database, first.database);
        QCOMPARE(firstColumn(second.database, second.table), QStringList{"koira"});
    }

    void refusesWhatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("no table kelmos") << "toinen.mdb" << "Tiedosto on SQLite-tietokanta, mutta siinä ei ole sanataulua ”kelmos”.";
        QTest::newRow("word table of two columns") << "kapea.mdb" << "Sanataulussa ”kelmos” on vain 2 saraketta; tarvitaan kolme (suomi, ruotsi, englanti).";
        QTest::newRow("empty word table") << "tyhja.mdb" << "Sanataulussa ”kelmos” ei ole yhtään riviä.";
        QTest::newRow("damaged database") << "rikki.mdb" << "Tiedosto on vioittunut SQLite-tietokanta, eikä sitä voi lukea.";
        QTest::newRow("every row of a database blank") << "tyhjat.mdb" << "Listasta ei voitu ottaa yhtään riviä: kaikki 2 riviä jätettiin pois.";
        QTest::newRow("every row left out") << "pois.csv" << "Listasta ei voitu ottaa yhtään riviä: kaikki 2 riviä jätettiin pois.";
        QTest::newRow("empty list") << "tyhja.tsv" << "Tiedosto on tyhjä.";
        QTest::newRow("folder") << "kansio" << "Tämä on kansio, ei sanalista.";
        QTest::newRow("missing") << "puuttuu.tsv" << "Tiedostoa ei ole olemassa.";
    }

    void refusesWhatCannotBeUsed()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        makeWordDb(FDir.filePath(QStringLiteral("toinen.mdb")), QStringLiteral("sanat"), {{"a", "b", "c"}});
        makeWordDb(FDir.filePath(QStringLiteral("tyhja.mdb")), QStringLiteral("kelmos"), {});
        makeWordDb(FDir.filePath(QStringLiteral("tyhjat.mdb")), QStringLiteral("kelmos"), {{"", " ", ""}, {QString(), QString(), QString()}});
        makeWordDb(FDir.filePath(QStringLiteral("kapea.mdb")), QStringLiteral("kelmos"), {{"kissa", "katt"}}, 2);
        write(QStringLiteral("rikki.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
        write(QStringLiteral("pois.csv"), ";;\n\"\";\n");
        write(QStringLiteral("tyhja.tsv"), QByteArray());
        QDir(FDir.path()).mkpath(QStringLiteral("kansio"));

        const WordImport::GameList game = WordImport::prepareForGame(FDir.filePath(file), dataDir());
        QVERIFY(!game.report.readable);
        QCOMPARE(game.report.error, error);
        QVERIFY(game.database.isEmpty());
        QCOMPARE(game.report.exitCode(), 2);
        QCOMPARE(game.report.summary(5).section(QLatin1Char('\n'), 0, 0), error);
    }

    void reportsInFinnish()
    {
        WordImport::Report report;
        report.fileName = QStringLiteral("lista.tsv");
        report.readable = true;
        report.kept = 12;
        report.notes << QStringLiteral("Yksi kommenttirivi (#) ohitettiin.");
        report.leftOut << WordImport::LeftOut{3, QStringLiteral("rivillä ei ole yhtään sanaa")}
                       << WordImport::LeftOut{7, QStringLiteral("sama rivi on listassa jo aiemmin")}
                       << WordImport::LeftOut{9, QStringLiteral("sama rivi on listassa jo aiemmin")};
        QCOMPARE(report.summary(2), QStringLiteral("12 riviä otettiin, 3 jätettiin pois.\n"
                                                   "Rivi 3: rivillä ei ole yhtään sanaa.\n"
                                                   "Rivi 7: sama rivi on listassa jo aiemmin.\n"
                                                   "… ja yksi muu rivi jätettiin pois."));
        QCOMPARE(report.text(), QStringLiteral("lista.tsv: 12 riviä otettiin, 3 jätettiin pois.\n"
                                               "lista.tsv: Yksi kommenttirivi (#) ohitettiin.\n"
                                               "lista.tsv:3: rivillä ei ole yhtään sanaa\n"
                                               "lista.tsv:7: sama rivi on listassa jo aiemmin\n"
                                               "lista.tsv:9: sama rivi on listassa jo aiemmin\n"));
        report.leftOut.clear();
        report.kept = 1;
        QCOMPARE(report.summary(), QStringLiteral("Listan ainoa rivi otettiin."));
        QCOMPARE(report.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_WordImport)
#include "tst_WordImport.moc"
