/*
 * Runs WordImport::prepareForGame end to end on files written into a temporary folder. Text lists
 * and SQLite word databases both become a cleaned copy inside a data folder. The returned GameList
 * carries the copy's path, its table, a SHA-256 hash of the list's bytes and a Report. The
 * Report's readable flag, kept count, left-out rows, notes, error, summary and exit code are
 * checked, often against WordImport::check on the same file, so that the game and the command line
 * agree. All tests share FDir and one data folder under it, so copies made by earlier tests remain
 * while later ones run.
 */
#include "LocalPath.h"
#include "SqliteDatabase.h"
#include "TestSupport.h"
#include "WordImport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

// A list opened in the game: imported once into the data folder, reused while its
// contents are unchanged, made again when they change; a word database cleaned like a list.
class tst_WordImport : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so fixtures and the shared data folder persist across test
    // functions.
    QTemporaryDir FDir;

    // Truncates, so writing an existing name replaces its contents in place; gives an empty path
    // if the file cannot be opened.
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

    // value(0) gives an empty string for a row without cells, so a short row shows up as an empty
    // word instead of failing.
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
        // A blank line and a repeated row: the repeat is the one left-out row, and the blank line
        // is not counted among left-out rows.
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
        // Exit codes in these tests: 0 when every row was taken, 1 when some row was left out, 2
        // when the list cannot be used.
        QCOMPARE(game.report.exitCode(), 1);
        // Nothing but the database is left in the data folder.
        QCOMPARE(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void reusesAnUnchangedList()
    {
        // The row of empty cells makes at least one left-out row, which the exit code 1 checked
        // after reuse confirms.
        const QString list = write(QStringLiteral("sama.csv"), "Eläimet;x\nkissa;katt;cat\n;;\n");
        const WordImport::GameList first = WordImport::prepareForGame(list, dataDir());
        QVERIFY(first.report.readable);
        // Both the modification time and the metadata change time are kept, so a reuse that
        // rewrote, renamed or touched the copy would show.
        const QDateTime made = QFileInfo(first.database).lastModified();
        const qint64 inode = QFileInfo(first.database).fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();

        const WordImport::GameList again = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(again.database, first.database);
        QCOMPARE(QFileInfo(again.database).lastModified(), made);
        QCOMPARE(QFileInfo(again.database).fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch(), inode);
        // The report comes back with the database, and the fingerprint is the hash of the list's bytes.
        QCOMPARE(again.report.text(), first.report.text());
        QFile bytes(list);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes.readAll(), QCryptographicHash::Sha256).toHex());
        QCOMPARE(first.contentHash, hash);
        QCOMPARE(again.contentHash, hash);
        QCOMPARE(again.report.summary(3), first.report.summary(3));
        QCOMPARE(again.report.exitCode(), 1);
    }

    void importsAChangedListAgain()
    {
        const QString list = write(QStringLiteral("muuttuu.tsv"), "kissa\tkatt\tcat\n");
        const WordImport::GameList first = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(firstColumn(first.database, first.table), QStringList{"kissa"});

        // The list is rewritten under the same path. The copy keeps its file name but now holds
        // only the new rows, so the name does not follow the contents and the old rows are not
        // merged in.
        write(QStringLiteral("muuttuu.tsv"), "koira\thund\tdog\nhevonen\thäst\thorse\n");
        const WordImport::GameList second = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(second.database, first.database);
        QCOMPARE(firstColumn(second.database, second.table), (QStringList{"koira", "hevonen"}));
        QCOMPARE(second.report.kept, 2);
        // Nothing is left out this time, so the exit code is 0.
        QCOMPARE(second.report.exitCode(), 0);
    }

    // The player's SQLite file goes the way of a text list: read-only, in a stable order,
    // cleaned, and played from a copy in the data folder; the file itself stays as it was.
    void cleansAWordDatabaseIntoACopy_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("leftOut");
        // 41 characters, one over the limit, so that row is left out.
        const QString longWord(41, QLatin1Char('a'));
        // Of the five rows, the blank one, the too-long one and the all-NULL one are left out, 3
        // in all; ' talo' is trimmed and kept in table order.
        QTest::newRow("rows to clean")
            << "CREATE TABLE kelmos (s, r, e); INSERT INTO kelmos VALUES ('', '', ''), (' talo', 'hus', 'house'), "
               "('" + longWord + "', 'x', 'y'), ('kissa', 'katt', 'cat'), (NULL, NULL, NULL);"
            << QStringList{"talo", "kissa"} << 3;
        // A WITHOUT ROWID table comes back in primary-key order, so auto precedes talo although it
        // was inserted second.
        QTest::newRow("without rowid")
            << "CREATE TABLE kelmos (s TEXT PRIMARY KEY, r, e) WITHOUT ROWID; "
               "INSERT INTO kelmos VALUES ('talo', 'hus', 'house'), ('auto', 'bil', 'car');"
            << QStringList{"auto", "talo"} << 0;
        // The view's own ORDER BY gives kaksi before yksi.
        QTest::newRow("view")
            << "CREATE TABLE w (s, r, e); INSERT INTO w VALUES ('yksi', 'en', 'one'), ('kaksi', 'två', 'two'); "
               "CREATE VIEW kelmos AS SELECT * FROM w ORDER BY s;"
            << QStringList{"kaksi", "yksi"} << 0;
        // A trigger here, or a virtual table in the next row, elsewhere in the schema does not
        // stop the word table from being read.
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
        // One file per data row, named from its tag with spaces turned into dashes.
        const QString database = FDir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".db");
        {
            // The block closes this connection before the file's bytes are snapshotted and before
            // the import opens it.
            SqliteDatabase db;
            QVERIFY(db.open(database, SqliteDatabase::Create));
            QVERIFY2(db.exec(schema), qPrintable(db.errorText()));
        }
        // Snapshot of the player's file, compared at the end to show the import wrote nothing into
        // it.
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
        // The time stamp is put back after the rewrite, since writing the file moves its
        // modification time.
        QVERIFY(edited.setFileTime(stamp, QFileDevice::FileModificationTime));
        edited.close();
        QCOMPARE(QFileInfo(list).lastModified(), stamp);
        // Both versions are 15 bytes, since kissa, katt, cat and koira, hund, dog have word
        // lengths 5, 4 and 3 plus three separators. With the old stamp restored, only the contents
        // can tell the edit apart.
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
        // Every data row builds all fixtures and then imports only the file its row names.
        makeWordDb(FDir.filePath(QStringLiteral("toinen.mdb")), QStringLiteral("sanat"), {{"a", "b", "c"}});
        makeWordDb(FDir.filePath(QStringLiteral("tyhja.mdb")), QStringLiteral("kelmos"), {});
        makeWordDb(FDir.filePath(QStringLiteral("tyhjat.mdb")), QStringLiteral("kelmos"), {{"", " ", ""}, {QString(), QString(), QString()}});
        // Built with two columns, which gives the two-column refusal.
        makeWordDb(FDir.filePath(QStringLiteral("kapea.mdb")), QStringLiteral("kelmos"), {{"kissa", "katt"}}, 2);
        // A SQLite header followed by filler makes a file that looks like a database but cannot be
        // read as one.
        write(QStringLiteral("rikki.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x5a'));
        // Two CSV rows of empty cells, one holding a quoted empty string. Both are left out,
        // giving the same all-rows error as the blank database tyhjat.mdb.
        write(QStringLiteral("pois.csv"), ";;\n\"\";\n");
        write(QStringLiteral("tyhja.tsv"), QByteArray());
        // A folder under a list name gives the folder refusal.
        QDir(FDir.path()).mkpath(QStringLiteral("kansio"));

        const WordImport::GameList game = WordImport::prepareForGame(FDir.filePath(file), dataDir());
        QVERIFY(!game.report.readable);
        QCOMPARE(game.report.error, error);
        QVERIFY(game.database.isEmpty());
        QCOMPARE(game.report.exitCode(), 2);
        // The first line of the summary is the error itself.
        QCOMPARE(game.report.summary(5).section(QLatin1Char('\n'), 0, 0), error);
    }

    // Whether every line became a row as written, and the summary the game shows says what
    // did not; the same again from the game's copy.
    void readAsWritten_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asWritten");
        QTest::addColumn<QString>("summary");
        // Four lines, with the first taken as a title, leave three rows. The title alone makes the
        // list not read as written, although nothing was left out.
        QTest::newRow("first line read as title")
            << "talo.txt" << QByteArray("Talo\nkissa\nkoira\näiti") << false
            << "Kaikki 3 riviä otettiin.\nRivi 1 luettiin otsikoksi: Talo";
        QTest::newRow("clean list") << "puhdas.tsv" << QByteArray("kissa\tkatt\tcat\nkoira\thund\tdog\n") << true
                                    << "Kaikki 2 riviä otettiin.";
        // Unlike in talo.txt, a first line that looks like the rest stays a row.
        QTest::newRow("first word like the rest") << "sanat.txt" << QByteArray("kissa\nkoira\n") << true
                                                  << "Kaikki 2 riviä otettiin.";
        // A skipped comment line does not cost the as-written flag.
        QTest::newRow("comment line") << "kommentti.tsv" << QByteArray("# eläimet\nkissa\tkatt\tcat\n") << true
                                      << "Listan ainoa rivi otettiin.";
        QTest::newRow("header row")
            << "otsikot.csv" << QByteArray("suomi;ruotsi;englanti\nkissa;katt;cat\n") << false
            << "Listan ainoa rivi otettiin.\nRivi 1 on sarakkeiden otsikkorivi (suomi, ruotsi, englanti); sitä ei pelata.";
        // The length 31 is given because the bytes hold a NUL, where the char-pointer constructor
        // alone would stop: 15 bytes for the first line and 16 for the second.
        QTest::newRow("a NUL removed") << "nul.tsv" << QByteArray("kissa\tkatt\tcat\nkoi\0ra\thund\tdog\n", 31) << false
                                       << "Kaikki 2 riviä otettiin.\nRivi 2: NUL-tavu poistettiin.";
        // A lone high byte before a plain letter is not valid UTF-8, so the line falls back to
        // Windows-1252 and is noted.
        QTest::newRow("encoding guessed")
            << "latin.tsv" << QByteArray("\xe4iti\tmor\tmother\n") << false
            << "Listan ainoa rivi otettiin.\nRivi 1: ei UTF-8-tekstiä, luettiin Windows-1252-merkistönä (Latin-1).";
        QTest::newRow("joiner removed")
            << "liitos.tsv" << QByteArray("ki\u200Dssa\tkatt\tcat\n") << false
            << "Listan ainoa rivi otettiin.\nRivi 1: näkymätön liitosmerkki (ZWJ tai ZWNJ) poistettiin latinalaisten, "
               "kreikkalaisten tai kyrillisten kirjainten välistä.";
        QTest::newRow("columns ignored")
            << "leveä.tsv" << QByteArray("kissa\tkatt\tcat\tKatze\n") << false
            << "Listan ainoa rivi otettiin.\nRivillä 1 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, "
               "englanti); ylimääräiset sarakkeet jätettiin huomiotta.";
        QTest::newRow("a row left out")
            << "toisto.tsv" << QByteArray("kissa\tkatt\tcat\nkissa\tkatt\tcat\n") << false
            << "1 rivi otettiin, 1 jätettiin pois.\nRivi 2: sama rivi on listassa jo aiemmin.";
    }

    void readAsWritten()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asWritten);
        QFETCH(QString, summary);
        const QString list = write(file, bytes);
        const WordImport::GameList game = WordImport::prepareForGame(list, dataDir());
        QVERIFY2(game.report.readable, qPrintable(game.report.error));
        QCOMPARE(game.report.readAsWritten(), asWritten);
        QCOMPARE(game.report.summary(), summary);
        // The second call reuses the copy, and the as-written flag and the summary must come back
        // unchanged.
        const WordImport::GameList again = WordImport::prepareForGame(list, dataDir());
        QCOMPARE(again.database, game.database);
        QCOMPARE(again.report.readAsWritten(), asWritten);
        QCOMPARE(again.report.summary(), summary);
    }

    // Each way a file cannot be read has its own reason. Root reads any file, so as root
    // the cases about permissions run as nobody, with fixtures of nobody's own.
    void saysWhyAFileCannotBeRead_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "Tiedostoa ei ole olemassa.";
        QTest::newRow("dangling link") << "Tiedostoa ei ole olemassa: symbolinen linkki osoittaa tiedostoon, jota ei ole.";
        QTest::newRow("loop of links") << "Tiedostoa ei voi avata: sen symboliset linkit kiertävät kehää.";
        QTest::newRow("a file in the path") << "Tiedostoa ei ole olemassa: jokin sen polun kansioista on tiedosto.";
        QTest::newRow("no read permission") << "Tiedostoa ei voi avata: sen lukuoikeus puuttuu.";
        QTest::newRow("folder closed") << "Tiedostoa ei voi avata: sen kansioon ei ole pääsyoikeutta.";
    }

    void saysWhyAFileCannotBeRead()
    {
        QFETCH(QString, error);
        // The data tag picks which broken path is built below.
        const QString kind = QString::fromLatin1(QTest::currentDataTag());
        const bool permissions = kind == "no read permission" || kind == "folder closed";
        // As root, these two cases are handed to runAsOrdinaryUser, whose skip reason, pass flag
        // and output decide this row.
        if (permissions && ::geteuid() == 0) {
            const OrdinaryUserRun run = runAsOrdinaryUser();
            if (!run.skipReason.isEmpty())
                QSKIP(qPrintable(run.skipReason));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        QTemporaryDir dir;
        const QByteArray words("kissa\tkatt\tcat\n");
        const auto put = [&dir, &words](const QString &name) {
            QFile f(dir.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(words) == words.size();
        };
        QString list;
        QString closed;
        if (kind == "missing") {
            list = dir.filePath("puuttuu.tsv");
        } else if (kind == "dangling link") {
            list = dir.filePath("linkki.tsv");
            // QFile::link takes the target first: the link points at a file that is never made.
            QVERIFY(QFile::link(dir.filePath("poistettu.tsv"), list));
        } else if (kind == "loop of links") {
            list = dir.filePath("a.tsv");
            // a.tsv points to b.tsv and b.tsv back to a.tsv, so resolving them never ends.
            QVERIFY(QFile::link(dir.filePath("b.tsv"), list));
            QVERIFY(QFile::link(list, dir.filePath("b.tsv")));
        } else if (kind == "a file in the path") {
            QVERIFY(put("tiedosto"));
            // tiedosto is a plain file, so a path going through it as a folder cannot exist.
            list = dir.filePath("tiedosto/sanat.tsv");
        } else if (kind == "no read permission") {
            QVERIFY(put("lukukielto.tsv"));
            list = dir.filePath("lukukielto.tsv");
            // The owner may write the file but not read it.
            QVERIFY(QFile::setPermissions(list, QFileDevice::WriteOwner));
        } else {
            QVERIFY(QDir(dir.path()).mkdir("suljettu"));
            QVERIFY(put("suljettu/sanat.tsv"));
            list = dir.filePath("suljettu/sanat.tsv");
            closed = dir.filePath("suljettu");
            // With no permissions, the folder cannot be entered, so the file inside cannot be
            // reached although it exists.
            QVERIFY(QFile::setPermissions(closed, QFileDevice::Permissions()));
        }
        // check and prepareForGame must give the same reason for each broken path.
        const WordImport::Report checked = WordImport::check(list);
        const WordImport::GameList game = WordImport::prepareForGame(list, dataDir());
        // Permissions are restored before any QCOMPARE, because a failing compare returns early,
        // and the temporary folder must be removable.
        if (!closed.isEmpty())
            QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(checked.error, error);
        QCOMPARE(checked.exitCode(), 2);
        QCOMPARE(game.report.error, error);
        QVERIFY(game.database.isEmpty());
    }

    // A name whose bytes are not UTF-8 opens in the game as in kelmos-words, a word
    // database as a text list, and its copy is found again by it.
    void nameNotUtf8_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("text list") << false;
        QTest::newRow("word database") << true;
    }

    void nameNotUtf8()
    {
        QFETCH(bool, database);
        // A 0xff byte cannot occur in UTF-8, so the path is built as raw bytes after the encoded
        // folder name.
        const QByteArray path = QFile::encodeName(FDir.path()) + (database ? "/sanat\xff.mdb" : "/sanat\xff.tsv");
        // QTemporaryDir cannot remove a name Qt cannot spell.
        const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
        if (database) {
            const QString made = FDir.filePath("tehty.mdb");
            makeWordDb(made, "kelmos", {{"kissa", "katt", "cat"}});
            // The database is made under a name Qt can spell, then renamed with POSIX calls that
            // take the raw bytes as they are.
            QCOMPARE(::rename(QFile::encodeName(made).constData(), path.constData()), 0);
        } else {
            // Written with POSIX open and write, so the raw bytes name the file.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            const QByteArray list("kissa\tkatt\tcat\n");
            QCOMPARE(::write(fd, list.constData(), size_t(list.size())), ssize_t(list.size()));
            ::close(fd);
        }
        const QString file = LocalPath::fromBytes(path);
        const WordImport::GameList game = WordImport::prepareForGame(file, dataDir());
        QVERIFY2(game.report.readable, qPrintable(game.report.error));
        QCOMPARE(firstColumn(game.database, game.table), QStringList{"kissa"});
        QCOMPARE(game.report.text(), WordImport::check(file).text());
        // 64 hex digits is the length of a SHA-256 hash written in hex.
        QCOMPARE(game.contentHash.size(), 64);
        const QDateTime made = QFileInfo(game.database).lastModified();
        const WordImport::GameList again = WordImport::prepareForGame(file, dataDir());
        QCOMPARE(again.database, game.database);
        // The same path and an unchanged time on the second call show that the copy was found
        // again and reused.
        QCOMPARE(QFileInfo(again.database).lastModified(), made);
        QCOMPARE(again.contentHash, game.contentHash);
    }

    // A word database from outside cannot make the reading go on and on, nor fill the
    // memory: each ends with its reason, and nothing is kept.
    void refusesAListThatWouldNotEnd_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("error");
        // A recursive CTE with no end condition counts up forever; each view below filters or
        // reshapes it.
        const QString endless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ");
        const QString tooLong = QStringLiteral("Sanataulun ”kelmos” rivillä %1 on tieto, joka on pidempi kuin yksikään sana "
                                               "(yli 65536 tavua). Listaa ei lueta.");
        // Every row is cheap, so rows keep coming; reading stops once their number passes the
        // file's size in bytes.
        QTest::newRow("recursive view of endless rows")
            << "CREATE VIEW kelmos AS " + endless + "SELECT 'sana' || n, 'ord' || n, 'word' || n FROM r;"
            << "Sanataulu ”kelmos” antaa enemmän rivejä kuin tiedostossa on tavuja: se on näkymä, jonka rivit eivät "
               "lopu. Listaa ei lueta.";
        // No row is ever produced, so the stop comes from the limit on work and is reported after
        // row 0.
        QTest::newRow("recursive view that never gives a row")
            << "CREATE VIEW kelmos AS " + endless + "SELECT n, n, n FROM r WHERE n < 0;"
            << "Sanataulun ”kelmos” lukeminen lopetettiin rivin 0 jälkeen: se vaati enemmän laskentaa kuin yksikään "
               "sanalista. Listaa ei lueta.";
        // A row appears only every 100000 steps, so some rows arrive before the work limit stops
        // the reading.
        QTest::newRow("recursive view that gives a row now and then")
            << "CREATE VIEW kelmos AS " + endless + "SELECT n, n, n FROM r WHERE n % 100000 = 0;"
            << "Sanataulun ”kelmos” lukeminen lopetettiin rivin N jälkeen: se vaati enemmän laskentaa kuin yksikään "
               "sanalista. Listaa ei lueta.";
        // This row and the next two put a cell over 65536 bytes; the error names the row holding
        // it, counted from 1.
        QTest::newRow("200 MB cell in a view")
            << "CREATE VIEW kelmos AS SELECT 'kissa', 'katt', 'cat' UNION ALL SELECT zeroblob(200000000), 'x', 'y';"
            << tooLong.arg(2);
        QTest::newRow("randomblob(1e9)") << "CREATE VIEW kelmos AS SELECT randomblob(1000000000), 'x', 'y';" << tooLong.arg(1);
        QTest::newRow("stored cell of a megabyte")
            << "CREATE TABLE kelmos (s, r, e); INSERT INTO kelmos VALUES ('kissa', 'katt', 'cat'), "
               "(zeroblob(1000000), 'x', 'y');"
            << tooLong.arg(2);
    }

    void refusesAListThatWouldNotEnd()
    {
        QFETCH(QString, schema);
        QFETCH(QString, error);
        const QString file = FDir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".db");
        {
            SqliteDatabase db;
            QVERIFY(db.open(file, SqliteDatabase::Create));
            QVERIFY2(db.exec(schema), qPrintable(db.errorText()));
        }
        // A data folder of its own, which must hold no files at the end, so nothing is left
        // behind; entryList is also empty if the folder was never made.
        const QString data = FDir.filePath("rajat");
        const WordImport::GameList game = WordImport::prepareForGame(file, data);
        QVERIFY(!game.report.readable);
        // How many rows a view gives before its steps run out depends on SQLite's version.
        QString reason = game.report.error;
        if (error.contains("rivin N "))
            reason.replace(QRegularExpression("rivin [1-9][0-9]* "), "rivin N ");
        QCOMPARE(reason, error);
        QVERIFY(game.database.isEmpty());
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The progress told climbs through the hashing and the reading, for a word database too.
    void progressMoves_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("text list") << false;
        QTest::newRow("word database") << true;
    }

    void progressMoves()
    {
        QFETCH(bool, database);
        constexpr int Rows = 20000;
        QString list;
        if (database) {
            list = FDir.filePath("edistyy.mdb");
            SqliteDatabase db;
            QVERIFY(db.open(list, SqliteDatabase::Create));
            QVERIFY(db.exec(QStringLiteral("CREATE TABLE kelmos (s, r, e); WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                           "SELECT n + 1 FROM r LIMIT %1) INSERT INTO kelmos SELECT 'sana' || n, "
                                           "'ord' || n, 'word' || n FROM r;")
                                .arg(Rows)));
        } else {
            QByteArray text;
            for (int i = 0; i < Rows; ++i)
                text += QStringLiteral("sana%1\tord%1\tword%1\n").arg(i).toUtf8();
            list = write("edistyy.tsv", text);
        }
        QList<int> told;
        // The callback gets progress in per mille, records each value and returns true every time.
        const WordImport::GameList game = WordImport::prepareForGame(list, FDir.filePath("edistys"), [&told](int permille) {
            told << permille;
            return true;
        });
        QCOMPARE(game.report.kept, Rows);
        // Reported values must never go down.
        QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
        QVERIFY(std::any_of(told.cbegin(), told.cend(), [](int p) { return p > 0 && p <= 100; }));
        // Together with the check above, this needs a value in 1..100 and at least three in
        // 101..999. Progress must therefore be told early and several times, not only at the ends.
        QVERIFY(std::count_if(told.cbegin(), told.cend(), [](int p) { return p > 100 && p < 1000; }) >= 3);
    }

    void reportsInFinnish()
    {
        WordImport::Report report;
        report.fileName = QStringLiteral("lista.tsv");
        report.readable = true;
        // Twelve rows kept, three left out and one note.
        report.kept = 12;
        report.notes << QStringLiteral("Yksi kommenttirivi (#) ohitettiin.");
        report.leftOut << WordImport::LeftOut{3, QStringLiteral("rivillä ei ole yhtään sanaa")}
                       << WordImport::LeftOut{7, QStringLiteral("sama rivi on listassa jo aiemmin")}
                       << WordImport::LeftOut{9, QStringLiteral("sama rivi on listassa jo aiemmin")};
        // summary(2) lists only the first two left-out rows and folds the third into a closing
        // line; the note does not appear in the summary.
        QCOMPARE(report.summary(2), QStringLiteral("12 riviä otettiin, 3 jätettiin pois.\n"
                                                   "Rivi 3: rivillä ei ole yhtään sanaa.\n"
                                                   "Rivi 7: sama rivi on listassa jo aiemmin.\n"
                                                   "… ja yksi muu rivi jätettiin pois."));
        // text() puts the file name before every line: the totals, each note, then each left-out
        // row as name:row: reason, without a closing period.
        QCOMPARE(report.text(), QStringLiteral("lista.tsv: 12 riviä otettiin, 3 jätettiin pois.\n"
                                               "lista.tsv: Yksi kommenttirivi (#) ohitettiin.\n"
                                               "lista.tsv:3: rivillä ei ole yhtään sanaa\n"
                                               "lista.tsv:7: sama rivi on listassa jo aiemmin\n"
                                               "lista.tsv:9: sama rivi on listassa jo aiemmin\n"));
        report.leftOut.clear();
        report.kept = 1;
        // With one row kept and none left out, the summary uses its single-row wording and the
        // exit code is 0.
        QCOMPARE(report.summary(), QStringLiteral("Listan ainoa rivi otettiin."));
        QCOMPARE(report.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_WordImport)
#include "tst_WordImport.moc"
