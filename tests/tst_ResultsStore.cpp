/*
 * Tests ResultsStore, which keeps game results in a database file inside a folder, together with
 * GameRecorder, which gathers a game's hits and misses and hands the finished GameRecord to the
 * store. Each case gets a fresh temporary folder from init and sets up the file state itself with
 * raw SqliteDatabase writes: old schemas, overwritten bytes, a write lock held by another
 * connection, a higher user_version, read-only permissions. Results are read back through the
 * store's queries and through plain SQL. main doubles as a child process: with --record it writes
 * games into a folder once one byte arrives on stdin, which lets twoProcesses run two writers at
 * once.
 */
#include "GameRecord.h"
#include "GameRecorder.h"
#include "ResultsStore.h"
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <thread>

#include <unistd.h>

// The results database on files of its own: upgrade, damaged and newer files, a folder
// that cannot be written, two games writing at once, and which words the drill takes.
class tst_ResultsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;

    // The store gets this subfolder rather than the temporary folder itself, so a case can leave
    // it missing, make it a file or make it read-only.
    QString folder() const { return FDir->filePath("data"); }
    QString file() const { return QDir(folder()).filePath(ResultsStore::FileName); }

    // One game with one hit on a fixed word; the fingerprint is "abc" only when a list name is
    // given. With score 110, wordsHit is 110 / 55 = 2 and charsHit 110 / 11 = 10.
    static GameRecord game(int score, const QString &list = QString(), const QDateTime &started = QDateTime::currentDateTimeUtc())
    {
        GameRecord g;
        g.started = started;
        g.playedMs = 60000;
        g.level = "Hacker";
        g.listName = list;
        g.listFingerprint = list.isEmpty() ? QString() : "abc";
        g.score = score;
        g.wordsHit = score / 55;
        g.charsHit = score / 11;
        g.how = GameRecord::NewGame;
        GameRecord::Attempt y;
        y.row = QStringList{"kissa", "katt", "cat"};
        y.hits = 1;
        y.runAfter = 1;
        y.lastHit = started;
        g.attempts << y;
        return g;
    }

    // First column of the first row, or -1 when the query gives no row, so an empty result differs
    // from a count of zero.
    static qint64 scalar(SqliteDatabase &db, const QString &sql)
    {
        SqliteStatement q = db.prepare(sql);
        return q.step() == SqliteStatement::Row ? q.int64(0) : -1;
    }

    // Writes SQL straight into a file outside the store, making the parent folder first; used to
    // plant old, foreign and newer files.
    void write(const QString &path, const QString &sql)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        SqliteDatabase db;
        QVERIFY(db.open(path, SqliteDatabase::Create));
        QVERIFY2(db.exec(sql), qPrintable(db.errorText()));
    }

    QStringList asideFiles() const
    {
        // The file itself; its log and index go aside with it.
        QStringList files = QDir(folder()).entryList({QString(ResultsStore::FileName) + ".broken-*"}, QDir::Files);
        // The -wal and -shm files that move along with the database are left out, so one moved
        // database counts as one.
        files.removeIf([](const QString &f) { return f.endsWith("-wal") || f.endsWith("-shm"); });
        return files;
    }

private slots:
    void init()
    {
        // Runs before every case; replacing the pointer removes the previous case's folder, so
        // each case starts empty.
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

    // Every version's file as that version left it, opened and brought up to date.
    void upgrade_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("gamesBefore");
        // A null string writes no file at all, while "-- empty" opens the file for creation and
        // runs no statement.
        QTest::newRow("no file") << QString() << 0;
        QTest::newRow("empty file") << QString("-- empty") << 0;
        // The first version's schema, frozen as it was written.
        QTest::newRow("version 1 with a game")
            << QString(
                   "CREATE TABLE games (id INTEGER PRIMARY KEY, started_ms INTEGER NOT NULL, played_ms INTEGER NOT NULL,"
                   " level TEXT NOT NULL, kieli INTEGER NOT NULL, answer_kieli INTEGER NOT NULL,"
                   " list_name TEXT NOT NULL, list_fingerprint TEXT NOT NULL, score INTEGER NOT NULL,"
                   " words_hit INTEGER NOT NULL, chars_hit INTEGER NOT NULL, misses INTEGER NOT NULL,"
                   " chars_per_minute REAL NOT NULL, ended TEXT NOT NULL);"
                   "CREATE INDEX games_best ON games (list_name, list_fingerprint, level, score);"
                   "CREATE TABLE words (id INTEGER PRIMARY KEY, suomi TEXT NOT NULL, svenska TEXT NOT NULL,"
                   " english TEXT NOT NULL, hits INTEGER NOT NULL DEFAULT 0, misses INTEGER NOT NULL DEFAULT 0,"
                   " run INTEGER NOT NULL DEFAULT 0, UNIQUE (suomi, svenska, english));"
                   "CREATE INDEX words_missed ON words (misses DESC, hits) WHERE misses > 0;"
                   "CREATE TABLE word_attempts (word INTEGER NOT NULL REFERENCES words (id), kieli INTEGER NOT NULL,"
                   " answer_kieli INTEGER NOT NULL, hits INTEGER NOT NULL DEFAULT 0, misses INTEGER NOT NULL DEFAULT 0,"
                   " last_hit TEXT, last_miss TEXT, PRIMARY KEY (word, kieli, answer_kieli)) WITHOUT ROWID;"
                   "INSERT INTO games VALUES (1, 1767323045000, 90000, 'Guru', 0, -1, '', '', 220,"
                   " 4, 20, 3, 13.3, 'gameover');"
                   "INSERT INTO words VALUES (1, 'talo', 'hus', 'house', 2, 1, 0);"
                   "INSERT INTO word_attempts VALUES (1, 0, -1, 2, 1, '2026-01-02T03:04:05.000Z', NULL);"
                   "PRAGMA user_version = 1;")
            << 1;
    }

    void upgrade()
    {
        QFETCH(QString, sql);
        QFETCH(int, gamesBefore);
        // Only the "no file" row skips the write.
        if (!sql.isNull())
            write(file(), sql);
        ResultsStore store(folder());
        QVERIFY2(store.open(), qPrintable(store.problem()));
        // An old or empty file is upgraded in place, with no notice and nothing moved aside.
        QVERIFY(store.takeNotice().isEmpty());
        QCOMPARE(scalar(store.database(), "PRAGMA user_version"), qint64(ResultsStore::SchemaVersion));
        QVERIFY(store.record(game(110)));
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(gamesBefore + 1));
        if (gamesBefore > 0) {
            // Games of the first version were all played with the words in sight.
            QCOMPARE(store.best("", "", "Guru", 10).value(0).score, 220);
            QVERIFY(store.best("", "", "Guru", 10, true).isEmpty());
            // The version-1 word with one miss is the most missed after the upgrade.
            QCOMPARE(store.mostMissed(10).value(0).row, QStringList({"talo", "hus", "house"}));
        }
        QVERIFY(asideFiles().isEmpty());
    }

    void movedAside_data()
    {
        QTest::addColumn<int>("kind");
        // The kind numbers are compared directly in movedAside.
        QTest::newRow("not a database") << 0;
        QTest::newRow("damaged pages") << 2;
        QTest::newRow("another program's database") << 3;
    }

    void movedAside()
    {
        QFETCH(int, kind);
        {
            ResultsStore first(folder());
            QVERIFY(first.open());
            // 200 games make the file long enough that f.size() - 8192 is positive for the damaged
            // case.
            for (int i = 0; i < 200; ++i)
                QVERIFY(first.record(game(55 + i)));
        }
        if (kind == 3) {
            // The database goes with its log and index files, so nothing of the earlier database
            // is left beside the foreign one.
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(file() + suffix);
            write(file(), "CREATE TABLE muistiinpanot (teksti TEXT); INSERT INTO muistiinpanot VALUES ('maito');");
        }
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (kind == 0) {
            // Emptied, then filled with 8192 bytes of x, so nothing in it reads as a database
            // header.
            f.resize(0);
            f.write(QByteArray(8192, 'x'));
        } else if (kind == 2) {
            // The header stays; the pages after it turn to noise.
            f.seek(4096 + 100);
            // The write starts at offset 4196 and covers f.size() - 8192 bytes, so the first 4196
            // and the last 3996 bytes stay.
            f.write(QByteArray(f.size() - 8192, '\xa5'));
        }
        // The file's bytes before the store opens it, to match the moved-aside copy byte for byte;
        // the comma operator rewinds before readAll.
        const QByteArray before = (f.seek(0), f.readAll());
        f.close();

        ResultsStore store(folder());
        // Opening succeeds: the bad file is moved aside and a new one is made in its place.
        QVERIFY2(store.open(), qPrintable(store.problem()));
        const QString notice = store.takeNotice();
        QVERIFY2(notice.contains(".broken-"), qPrintable(notice));
        // Kind 3 gets the wording for a foreign database, the others the wording for a damaged
        // file.
        QVERIFY(notice.contains(kind == 3 ? "muun ohjelman tietokanta" : "vioittunut"));
        // The notice is handed out once; a second takeNotice is empty.
        QVERIFY(store.takeNotice().isEmpty());
        QCOMPARE(asideFiles().size(), 1);
        QFile aside(QDir(folder()).filePath(asideFiles().first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), before);
        QVERIFY(store.record(game(77)));
        // Only the new game is there; the 200 old ones went aside with the file.
        QCOMPARE(store.best("", "", "Hacker", 10).size(), 1);
        QCOMPARE(scalar(store.database(), "PRAGMA user_version"), qint64(ResultsStore::SchemaVersion));
    }

    // A path under a regular file: no one, root included, can make that folder.
    void unusableFolder()
    {
        QFile blocker(FDir->filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ResultsStore store(FDir->filePath("file/data"));
        QVERIFY(!store.open());
        QVERIFY2(store.problem().startsWith("Tuloksia ei voi tallentaa"), qPrintable(store.problem()));

        GameRecorder recorder(&store);
        QSignalSpy recorded(&recorder, &GameRecorder::recorded);
        // The store never opened, but the recorder still ends the game and signals it.
        recorder.hit({"a", "b", "c"}, 0, -1, 1, 11);
        recorder.gameEnded(GameRecord::GameOver);
        QCOMPARE(recorded.size(), 1);
        // The game stays in memory as unsaved instead of being lost.
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY(!store.problem().isEmpty());
    }

    // A full disk, made by a page limit: the game stays in memory and goes in at the next end.
    void fullDisk()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        const qint64 pages = scalar(store.database(), "PRAGMA page_count");
        // Capping max_page_count at the current page count makes any write that needs a new page
        // fail as a full disk would.
        QVERIFY(store.database().exec(QString("PRAGMA max_page_count = %1").arg(pages)));
        GameRecorder recorder(&store);
        for (int i = 0; i < 50; ++i)
            recorder.hit({QString("sana%1").arg(i), "ord", QString(3000, 'x')}, 0, -1, 4, 44 * (i + 1));
        recorder.gameEnded(GameRecord::GameOver);
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY2(store.problem().contains(QString::fromUtf8("levy on täynnä")), qPrintable(store.problem()));
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(0));

        // Lifting the cap frees room for the next end.
        QVERIFY(store.database().exec("PRAGMA max_page_count = 1000000"));
        recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, 55);
        // This end writes the kept game and the new one, so the count is 2.
        recorder.gameEnded(GameRecord::NewGame);
        QCOMPARE(recorder.unsaved(), 0);
        QVERIFY(store.problem().isEmpty());
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(2));
        // 2200 is the first game's score, the value passed with its 50th hit: 44 × 50.
        QCOMPARE(store.best("", "", "", 10).value(0).score, 2200);
    }

    // What keeps a game out for a while: its end returns at once, the games wait in memory
    // in order, and go in by themselves once the store takes them.
    void keptUntilWritable_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("full disk at start: no room for the folder") << "folder is a file";
        QTest::newRow("no room for the file") << "file is a folder";
        QTest::newRow("another game's write held for 5 s") << "lock";
    }

    void keptUntilWritable()
    {
        QFETCH(QString, trouble);
        QDir().mkpath(FDir->path());
        SqliteDatabase other;
        if (trouble == "folder is a file") {
            // A file under the folder's name keeps the store from making the folder.
            QFile blocker(folder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (trouble == "file is a folder") {
            // A folder under the database file's name keeps the store from making the file.
            QVERIFY(QDir().mkpath(file()));
        } else {
            // A real database first; then another connection takes the write lock with BEGIN
            // IMMEDIATE and an uncommitted insert, held until COMMIT below.
            ResultsStore made(folder());
            QVERIFY(made.open());
            QVERIFY(other.open(file(), SqliteDatabase::ReadWrite));
            QVERIFY(other.exec("BEGIN IMMEDIATE; INSERT INTO games (started_ms, played_ms, level, kieli, "
                               "answer_kieli, list_name, list_fingerprint, score, words_hit, chars_hit, misses, "
                               "chars_per_minute, ended) VALUES (0, 0, 'Guru', 0, -1, 'toinen', '', 1, 1, 1, 0, 0, 'new')"));
        }
        ResultsStore store(folder());
        GameRecorder recorder(&store);
        for (int score : {11, 22}) {
            recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, score);
            // Returns while the trouble lasts: the window goes on.
            recorder.gameEnded(GameRecord::NewGame);
            // unsaved grows to 1, then 2, as score / 11 gives for 11 and 22.
            QCOMPARE(recorder.unsaved(), score / 11);
            QVERIFY2(store.problem().startsWith("Tuloksia ei voi tallentaa"), qPrintable(store.problem()));
        }
        if (trouble == "folder is a file")
            QVERIFY(QFile::remove(folder()));
        else if (trouble == "file is a folder")
            QVERIFY(QDir(file()).removeRecursively());
        else
            QVERIFY(other.exec("COMMIT"));
        // QTRY_COMPARE runs the event loop while it waits, so the kept games can go in without
        // another game ending.
        QTRY_COMPARE(recorder.unsaved(), 0);
        QVERIFY(store.problem().isEmpty());
        QVector<int> scores;
        for (const ResultsStore::Game &g : store.progress("", ""))
            scores << g.score;
        // Both kept games, in the order they ended; the other connection's game has its own list
        // name, so it is not among these.
        QCOMPARE(scores, QVector<int>({11, 22}));
    }

    // A newer version's file, found at the start or taken over beside a running game: never
    // moved or changed, and this version says why it saves nothing.
    void newerVersion_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("at the start") << false;
        QTest::newRow("beside a running game") << true;
    }

    void newerVersion()
    {
        QFETCH(bool, running);
        // In the running case this store opened the file before it turned newer and stays the one
        // that records; otherwise it is closed, and a fresh store meets the newer file when it
        // opens.
        auto running1 = std::make_unique<ResultsStore>(folder());
        QVERIFY(running1->open());
        QVERIFY(running1->record(game(55)));
        if (!running)
            running1.reset();
        {
            SqliteDatabase newer;
            QVERIFY(newer.open(file(), SqliteDatabase::ReadWrite));
            // A table this version does not know and a user_version one above SchemaVersion make
            // the file a newer version's.
            QVERIFY(newer.exec(QStringLiteral("CREATE TABLE badges (name TEXT); PRAGMA user_version = %1")
                                   .arg(ResultsStore::SchemaVersion + 1)));
        }
        ResultsStore store(folder());
        ResultsStore &playing = running ? *running1 : store;
        GameRecorder recorder(&playing);
        recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, 110);
        recorder.gameEnded(GameRecord::NewGame);
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY2(playing.problem().contains("uudempi versio"), qPrintable(playing.problem()));
        QVERIFY(!playing.canSave());
        // A newer file is not moved aside as a damaged one would be.
        QVERIFY(asideFiles().isEmpty());
        // Closed before the check, so no store still has the file open.
        running1.reset();
        SqliteDatabase check;
        QVERIFY(check.open(file(), SqliteDatabase::ReadOnly));
        QCOMPARE(scalar(check, "PRAGMA user_version"), qint64(ResultsStore::SchemaVersion + 1));
        // Still the newer version and still the one game written before it turned newer: nothing
        // was changed.
        QCOMPARE(scalar(check, "SELECT count(*) FROM games"), qint64(1));
    }

    // Moved aside only once no other running game has the file open.
    void inUseNotMoved()
    {
        {
            ResultsStore made(folder());
            QVERIFY(made.open());
        }
        auto running = std::make_unique<ResultsStore>(folder());
        QVERIFY(running->open());
        {
            // Overwritten with noise while the running store still has it open.
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        ResultsStore store(folder());
        // The damaged file is not moved while another store has it open, so opening fails.
        QVERIFY(!store.open());
        QVERIFY2(store.problem().contains("toinen käynnissä oleva Kelmos"), qPrintable(store.problem()));
        QVERIFY(asideFiles().isEmpty());
        // Recording fails too and still moves nothing.
        QVERIFY(!store.record(game(55)));
        QVERIFY(asideFiles().isEmpty());

        running.reset();
        // With the other store gone, recording moves the damaged file aside, makes a new one and
        // saves, leaving the notice to be taken.
        QVERIFY2(store.record(game(66)), qPrintable(store.problem()));
        QCOMPARE(asideFiles().size(), 1);
        QVERIFY(store.takeNotice().contains("vioittunut"));
        QCOMPARE(store.best("", "", "Hacker", 10).value(0).score, 66);
    }

    // Root writes anywhere: as root the case runs as nobody.
    void readOnlyFolder()
    {
        if (::geteuid() == 0) {
            const OrdinaryUserRun run = runAsOrdinaryUser();
            // A skip reason means the case could not be run as an ordinary user here.
            if (!run.skipReason.isEmpty())
                QSKIP(qPrintable(run.skipReason));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        {
            ResultsStore made(folder());
            QVERIFY(made.open());
            QVERIFY(made.record(game(55)));
            QVERIFY(made.record(game(110)));
        }
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(QDir(folder()).filePath(name), readOnly));
        // Owner execute only: files in the folder can still be reached and read, but nothing can
        // be created in it.
        QVERIFY(QFile::setPermissions(folder(), readOnly | QFileDevice::ExeOwner));
        // Gives the owner write access back even when a check fails, so the temporary folder can
        // be removed.
        const auto writable = qScopeGuard([this] {
            QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });

        ResultsStore store(folder());
        // Writing is refused, yet isOpen is true and the two saved games can still be read.
        QVERIFY(!store.open());
        QVERIFY(store.isOpen());
        QCOMPARE(store.best("", "", "Hacker", 10).size(), 2);
        const QString problem = store.problem();
        QVERIFY2(problem.contains(QDir::toNativeSeparators(folder())), qPrintable(problem));
        // The message names the folder in native separators, not the database file.
        QVERIFY2(!problem.contains(ResultsStore::FileName), qPrintable(problem));
        QVERIFY(problem.contains("Jo tallennetut tulokset näkyvät"));
        GameRecorder recorder(&store);
        recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, 165);
        recorder.gameEnded(GameRecord::NewGame);
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY(store.isOpen());
        // The new game stays unsaved, and the two saved games are still all there.
        QCOMPARE(store.best("", "", "Hacker", 10).size(), 2);
    }

    // The game's time on an injected clock: paused stretches and boxes that hold it do not count.
    void playedTime_data()
    {
        QTest::addColumn<QString>("events");
        QTest::addColumn<qint64>("played");
        // hNNN: a hit after NNN ms; pNNN: held for NNN ms; PNNN: held and ended after NNN ms.
        QTest::newRow("not held") << "h1000 h1354" << qint64(2354);
        // The 30000 ms held between the hits is left out.
        QTest::newRow("a pause between two hits") << "h1000 p30000 h1354" << qint64(2354);
        QTest::newRow("ended while paused") << "h1000 h1354 P30000" << qint64(2354);
        // 1000 + 1000: the 500 ms held before the first hit counts no more than the later pauses.
        QTest::newRow("two pauses") << "p500 h1000 p30000 p2000 h1000" << qint64(2000);
    }

    void playedTime()
    {
        QFETCH(QString, events);
        QFETCH(qint64, played);
        ResultsStore store(folder());
        QVERIFY(store.open());
        GameRecorder recorder(&store);
        qint64 now = 0;
        // The clock reads now by reference, so each event moves time forward by hand.
        recorder.setClock([&now] { return now; });
        bool ended = false;
        for (const QString &e : events.split(' ')) {
            const qint64 ms = e.mid(1).toLongLong();
            if (e.startsWith('h')) {
                now += ms;
                recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, 55);
            } else {
                // Held before time moves, so the step is paused time; a P step ends the game while
                // it is still held.
                recorder.setHeld(true);
                now += ms;
                if (e.startsWith('P')) {
                    recorder.gameEnded(GameRecord::NewGame);
                    ended = true;
                }
                recorder.setHeld(false);
            }
        }
        if (!ended)
            recorder.gameEnded(GameRecord::NewGame);
        QCOMPARE(recorder.unsaved(), 0);
        QCOMPARE(scalar(store.database(), "SELECT played_ms FROM games"), played);
    }

    // Another game has just created the file and holds its write lock: this one waits its
    // turn, where SQLite itself would give up at once.
    void openBesideAnotherCreating()
    {
        QDir().mkpath(folder());
        SqliteDatabase other;
        QVERIFY(other.open(file(), SqliteDatabase::Create));
        // Another connection makes the file and holds its write lock.
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        // Released after 300 ms from another thread, while the store's open is still waiting.
        std::thread commit([&other] {
            QThread::msleep(300);
            other.exec("COMMIT");
        });
        ResultsStore store(folder());
        const bool opened = store.open();
        // Joined before any check can return early, so the thread is done whatever the outcome.
        commit.join();
        QVERIFY2(opened, qPrintable(store.problem()));
        QVERIFY(store.record(game(55)));
    }

    // Two processes, each this program in its child mode, record at the same time.
    void twoProcesses()
    {
        constexpr int Games = 40;
        QList<QProcess *> children;
        for (int i = 0; i < 2; ++i) {
            auto *child = new QProcess(this);
            // A child's error text shows in the test's own output.
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Each child is this binary in record mode, with list index 0 or 1.
            child->start(QCoreApplication::applicationFilePath(),
                         {"--record", folder(), QString::number(Games), QString::number(i)});
            QVERIFY(child->waitForStarted());
            children << child;
        }
        // Both wait on their input: one byte starts them together.
        for (QProcess *child : children) {
            child->write("g");
            // Closing input too means a child waiting in read gets its byte or end of input, never
            // a stall.
            child->closeWriteChannel();
        }
        for (QProcess *child : children) {
            // Up to 120000 ms for both to finish.
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->exitCode(), 0);
        }
        ResultsStore store(folder());
        QVERIFY(store.open());
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(2 * Games));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(store.progress(QString("lista%1").arg(i), "abc").size(), Games);
        // Both counted the shared word: every hit is there.
        QCOMPARE(scalar(store.database(), "SELECT hits FROM word_attempts"), qint64(2 * Games));
    }

    // Games go in the order recorded, whatever the clock said.
    void clockBackwards()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(store.record(game(110, "omat.tsv", now)));
        QVERIFY(store.record(game(220, "omat.tsv", now.addDays(-3))));
        QVERIFY(store.record(game(55, "omat.tsv", now.addSecs(-60))));
        const QVector<ResultsStore::Game> order = store.progress("omat.tsv", "abc");
        QCOMPARE(order.size(), 3);
        // Progress follows the order recorded, not the start time: 110, 220, 55.
        QCOMPARE(order.at(0).score, 110);
        QCOMPARE(order.at(1).score, 220);
        QCOMPARE(order.at(2).score, 55);
        // latestGame is the last one recorded, the 55 game, though its start time is not the
        // latest.
        QCOMPARE(store.latestGame(), order.at(2).id);
        // Best orders by score whatever the start time, so 220 leads.
        QCOMPARE(store.best("omat.tsv", "abc", "Hacker", 2).value(0).score, 220);
    }

    // Games in dictation stand apart in the best games and the progress; their misses
    // count for the drill as any other.
    void dictationApart()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        QVERIFY(store.record(game(110, "omat.tsv")));
        GameRecord heard = game(330, "omat.tsv");
        heard.dictation = true;
        // The dictation game misses a word of its own and breaks its run, so that word becomes
        // due.
        heard.attempts.first().row = QStringList{"talo", "hus", "house"};
        heard.attempts.first().misses = 1;
        heard.attempts.first().runBroken = true;
        heard.attempts.first().runAfter = 0;
        QVERIFY(store.record(heard));
        QVERIFY(store.record(game(220, "omat.tsv")));
        auto scores = [](const QVector<ResultsStore::Game> &games) {
            QList<int> all;
            for (const ResultsStore::Game &g : games)
                all << g.score;
            return all;
        };
        QCOMPARE(scores(store.best("omat.tsv", "abc", "Hacker", 10)), (QList<int>{220, 110}));
        QCOMPARE(scores(store.best("omat.tsv", "abc", "Hacker", 10, true)), QList<int>{330});
        QCOMPARE(scores(store.progress("omat.tsv", "abc")), (QList<int>{110, 220}));
        QCOMPARE(scores(store.progress("omat.tsv", "abc", true)), QList<int>{330});
        // The miss from a dictation game makes its word due like any other.
        QCOMPARE(store.dueWords(), QVector<QStringList>{QStringList({"talo", "hus", "house"})});
        QBuffer csv;
        QVERIFY(csv.open(QIODevice::WriteOnly));
        QVERIFY(store.writeCsv(&csv));
        // Exactly one CSV line, the dictation game's, has kyllä in the dictation column.
        QCOMPARE(QString::fromUtf8(csv.data()).count(QString::fromUtf8(",kyllä,uusi peli\r\n")), 1);
    }

    void csv()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        // A list name with a comma, quotes, a newline and ä, all of which the CSV must quote.
        QVERIFY(store.record(game(110, QString::fromUtf8("sanat, \"uudet\"\nä.tsv"))));
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(store.writeCsv(&out));
        const QString text = QString::fromUtf8(out.data());
        const QStringList lines = text.split("\r\n");
        // Header, one game and the empty rest after the last CRLF: the bare newline inside the
        // quoted name does not split a line.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(QString::fromUtf8("peli,alkoi (UTC),kesto (s),taso,kieli,vastauskieli,sanalista")));
        // The field is quoted and its inner quotes doubled.
        QVERIFY2(text.contains(QString::fromUtf8("\"sanat, \"\"uudet\"\"\nä.tsv\"")), qPrintable(text));
        QVERIFY(text.contains(",Hacker,suomi,,"));
        QVERIFY(lines.at(0).endsWith(QString::fromUtf8(",merkkiä minuutissa,sanelu,päättyi")));
        QVERIFY(text.endsWith(QString::fromUtf8(",ei,uusi peli\r\n")));
        // The text ends with CRLF, so the last split piece is empty.
        QCOMPARE(lines.last(), QString());
    }

    // Attempt histories of one word: H a hit, M a miss, | the end of a game. Every game
    // also hits another word, so that it is recorded, except one marked 0 that hits nothing.
    void due_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("due");
        QTest::newRow("never met") << "" << false;
        QTest::newRow("only hits") << "HHHH" << false;
        QTest::newRow("one miss") << "M" << true;
        QTest::newRow("miss, one hit") << "MH" << true;
        QTest::newRow("miss, two hits") << "MHH" << true;
        QTest::newRow("miss, three hits") << "MHHH" << false;
        // Hits count across games: MH|H|H clears like MHHH.
        QTest::newRow("three hits over games") << "MH|H|H" << false;
        QTest::newRow("missed again after leaving") << "MHHH|M" << true;
        QTest::newRow("hits before the miss do not count") << "HHHM" << true;
        QTest::newRow("run broken by a miss") << "MHHMHH" << true;
        QTest::newRow("two misses, then three hits") << "MM|HHH" << false;
        // A game with only a miss is not recorded, so no miss stands.
        QTest::newRow("a game without hits is not recorded") << "M0" << false;
        // Three hits in the Swedish-to-English pair clear a miss made in the other pair.
        QTest::newRow("miss in another language pair") << "M|HHH@" << false;
    }

    void due()
    {
        QFETCH(QString, history);
        QFETCH(bool, due);
        ResultsStore store(folder());
        QVERIFY(store.open());
        GameRecorder recorder(&store);
        const QStringList word = {"talo", "hus", "house"};
        const QStringList other = {"kissa", "katt", "cat"};
        // Each |-separated part is one game.
        for (const QString &played : history.split('|')) {
            // @: this game shows Swedish and asks for English.
            const int language = played.contains('@') ? 1 : 0;
            const int answer = played.contains('@') ? 2 : -1;
            for (QChar c : played) {
                if (c == 'H')
                    recorder.hit(word, language, answer, 4, 44);
                else if (c == 'M')
                    recorder.miss(word, language, answer);
            }
            // The second word's hit keeps the game recorded; a 0 leaves it without hits.
            if (!played.contains('0'))
                recorder.hit(other, language, answer, 5, 99);
            recorder.gameEnded(GameRecord::NewGame);
        }
        QCOMPARE(recorder.unsaved(), 0);
        QCOMPARE(store.dueWords().contains(word), due);
        // A word that was only ever hit is never due.
        QVERIFY(!store.dueWords().contains(other));
    }
};

// Child mode for twoProcesses: records COUNT games of list NAME into FOLDER.
int main(int argc, char **argv)
{
    // Five arguments: program, --record, folder, game count and list index.
    if (argc == 5 && QByteArray(argv[1]) == "--record") {
        QCoreApplication app(argc, argv);
        ResultsStore store(QString::fromLocal8Bit(argv[2]));
        if (!store.open()) {
            fprintf(stderr, "%s\n", qPrintable(store.problem()));
            // Exit code 2 tells a failed open from a failed write (1) and a missing start byte
            // (3).
            return 2;
        }
        const int count = QByteArray(argv[3]).toInt();
        const QString list = QStringLiteral("lista%1").arg(QString::fromLocal8Bit(argv[4]));
        char go = 0;
        // Blocks until the parent writes its one byte.
        if (::read(STDIN_FILENO, &go, 1) != 1)
            return 3;
        for (int i = 0; i < count; ++i) {
            GameRecord g;
            g.started = QDateTime::currentDateTimeUtc();
            g.level = "Hacker";
            g.listName = list;
            g.listFingerprint = "abc";
            // Score 11 × (i + 1): 11 for the first game, 440 for the 40th.
            g.score = 11 * (i + 1);
            g.wordsHit = 1;
            g.charsHit = i + 1;
            GameRecord::Attempt y;
            y.row = QStringList{"kissa", "katt", "cat"};
            y.hits = 1;
            y.runAfter = 1;
            g.attempts << y;
            // As the game does: a write that met the other's lock for too long goes again.
            int tries = 0;
            while (!store.record(g)) {
                // Five failed writes, 100 ms apart, end the child with code 1 and the store's
                // problem text.
                if (++tries == 5) {
                    fprintf(stderr, "%s\n", qPrintable(store.problem()));
                    return 1;
                }
                QThread::msleep(100);
            }
        }
        return 0;
    }
    // Without --record, the tests run as a normal test binary.
    QCoreApplication app(argc, argv);
    tst_ResultsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ResultsStore.moc"
