#include "TestSupport.h"
#include "WordImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// A list opened in the game: imported once into the data folder, reused while it is
// unchanged, made again when it changes; a word database used as it is.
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
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("words"));
            db.setDatabaseName(database);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), db);
                while (q.next())
                    words << q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("words"));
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

    void usesAWordDatabaseAsItIs()
    {
        const QString database = FDir.filePath(QStringLiteral("omat.txt"));
        makeWordDb(database, QStringLiteral("kelmos"), {{"kissa", "katt", "cat"}});
        const QByteArray bytes = [&] { QFile f(database); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const WordImport::GameList game = WordImport::prepareForGame(database, dataDir());
        QVERIFY(game.report.readable);
        QCOMPARE(game.database, QFileInfo(database).absoluteFilePath());
        QCOMPARE(game.table, QStringLiteral("kelmos"));
        QCOMPARE(game.report.kept, 1);
        QFile f(database);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void refusesWhatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("no table kelmos") << "toinen.mdb" << "Tiedosto on SQLite-tietokanta, mutta siinä ei ole sanataulua ”kelmos”.";
        QTest::newRow("word table of two columns") << "kapea.mdb" << "Sanataulussa ”kelmos” on vain 2 saraketta; tarvitaan kolme (suomi, ruotsi, englanti).";
        QTest::newRow("empty word table") << "tyhja.mdb" << "Sanataulussa ”kelmos” ei ole yhtään riviä.";
        QTest::newRow("damaged database") << "rikki.mdb" << "Tiedosto on vioittunut SQLite-tietokanta, eikä sitä voi lukea.";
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
