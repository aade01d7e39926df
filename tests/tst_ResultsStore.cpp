#include "GameRecord.h"
#include "SqliteDatabase.h"
#include "ResultsStore.h"
#include "GameRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The results database on files of its own: upgrade, damaged and newer files, a folder
// that cannot be written, two games writing at once, and which words the drill takes.
class tst_ResultsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;

    QString folder() const { return FDir->filePath("data"); }
    QString file() const { return QDir(folder()).filePath(ResultsStore::FileName); }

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

    static qint64 scalar(SqliteDatabase &db, const QString &sql)
    {
        SqliteStatement q = db.prepare(sql);
        return q.step() == SqliteStatement::Row ? q.int64(0) : -1;
    }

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
        files.removeIf([](const QString &f) { return f.endsWith("-wal") || f.endsWith("-shm"); });
        return files;
    }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

    // Every version's file as that version left it, opened and brought up to date.
    void upgrade_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("gamesBefore");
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
        if (!sql.isNull())
            write(file(), sql);
        ResultsStore store(folder());
        QVERIFY2(store.open(), qPrintable(store.problem()));
        QVERIFY(store.takeNotice().isEmpty());
        QCOMPARE(scalar(store.database(), "PRAGMA user_version"), qint64(ResultsStore::SchemaVersion));
        QVERIFY(store.record(game(110)));
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(gamesBefore + 1));
        if (gamesBefore > 0) {
            // Games of the first version were all played with the words in sight.
            QCOMPARE(store.best("", "", "Guru", 10).value(0).score, 220);
            QVERIFY(store.best("", "", "Guru", 10, true).isEmpty());
            QCOMPARE(store.mostMissed(10).value(0).row, QStringList({"talo", "hus", "house"}));
        }
        QVERIFY(asideFiles().isEmpty());
    }

    void movedAside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("not a database") << 0;
        QTest::newRow("newer version") << 1;
        QTest::newRow("damaged pages") << 2;
    }

    void movedAside()
    {
        QFETCH(int, kind);
        {
            ResultsStore first(folder());
            QVERIFY(first.open());
            for (int i = 0; i < 200; ++i)
                QVERIFY(first.record(game(55 + i)));
            if (kind == 1)
                QVERIFY(first.database().exec("PRAGMA user_version = 99"));
        }
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (kind == 0) {
            f.resize(0);
            f.write(QByteArray(8192, 'x'));
        } else if (kind == 2) {
            // The header stays; the pages after it turn to noise.
            f.seek(4096 + 100);
            f.write(QByteArray(f.size() - 8192, '\xa5'));
        }
        const QByteArray before = (f.seek(0), f.readAll());
        f.close();

        ResultsStore store(folder());
        QVERIFY2(store.open(), qPrintable(store.problem()));
        const QString notice = store.takeNotice();
        QVERIFY2(notice.contains(".broken-"), qPrintable(notice));
        QVERIFY(notice.contains(kind == 1 ? "uudempi versio" : "vioittunut"));
        QVERIFY(store.takeNotice().isEmpty());
        QCOMPARE(asideFiles().size(), 1);
        QFile aside(QDir(folder()).filePath(asideFiles().first()));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), before);
        QVERIFY(store.record(game(77)));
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
        recorder.hit({"a", "b", "c"}, 0, -1, 1, 11);
        recorder.gameEnded(GameRecord::GameOver);
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY(!store.problem().isEmpty());
    }

    // A full disk, made by a page limit: the game stays in memory and goes in at the next end.
    void fullDisk()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        const qint64 pages = scalar(store.database(), "PRAGMA page_count");
        QVERIFY(store.database().exec(QString("PRAGMA max_page_count = %1").arg(pages)));
        GameRecorder recorder(&store);
        for (int i = 0; i < 50; ++i)
            recorder.hit({QString("sana%1").arg(i), "ord", QString(3000, 'x')}, 0, -1, 4, 44 * (i + 1));
        recorder.gameEnded(GameRecord::GameOver);
        QCOMPARE(recorder.unsaved(), 1);
        QVERIFY2(store.problem().contains(QString::fromUtf8("levy on täynnä")), qPrintable(store.problem()));
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(0));

        QVERIFY(store.database().exec("PRAGMA max_page_count = 1000000"));
        recorder.hit({"kissa", "katt", "cat"}, 0, -1, 5, 55);
        recorder.gameEnded(GameRecord::NewGame);
        QCOMPARE(recorder.unsaved(), 0);
        QVERIFY(store.problem().isEmpty());
        QCOMPARE(scalar(store.database(), "SELECT count(*) FROM games"), qint64(2));
        QCOMPARE(store.best("", "", "", 10).value(0).score, 2200);
    }

    // Two processes, each this program in its child mode, record at the same time.
    void twoProcesses()
    {
        constexpr int Games = 40;
        QList<QProcess *> children;
        for (int i = 0; i < 2; ++i) {
            auto *child = new QProcess(this);
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QCoreApplication::applicationFilePath(),
                         {"--record", folder(), QString::number(Games), QString::number(i)});
            children << child;
        }
        for (QProcess *child : children) {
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
        QCOMPARE(order.at(0).score, 110);
        QCOMPARE(order.at(1).score, 220);
        QCOMPARE(order.at(2).score, 55);
        QCOMPARE(store.latestGame(), order.at(2).id);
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
        QCOMPARE(store.dueWords(), QVector<QStringList>{QStringList({"talo", "hus", "house"})});
    }

    void csv()
    {
        ResultsStore store(folder());
        QVERIFY(store.open());
        QVERIFY(store.record(game(110, QString::fromUtf8("sanat, \"uudet\"\nä.tsv"))));
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(store.writeCsv(&out));
        const QString text = QString::fromUtf8(out.data());
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith(QString::fromUtf8("peli,alkoi (UTC),kesto (s),taso,kieli,vastauskieli,sanalista")));
        QVERIFY2(text.contains(QString::fromUtf8("\"sanat, \"\"uudet\"\"\nä.tsv\"")), qPrintable(text));
        QVERIFY(text.contains(",Hacker,suomi,,"));
        QVERIFY(text.endsWith(QString::fromUtf8(",uusi peli\r\n")));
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
        QTest::newRow("three hits over games") << "MH|H|H" << false;
        QTest::newRow("missed again after leaving") << "MHHH|M" << true;
        QTest::newRow("hits before the miss do not count") << "HHHM" << true;
        QTest::newRow("run broken by a miss") << "MHHMHH" << true;
        QTest::newRow("two misses, then three hits") << "MM|HHH" << false;
        QTest::newRow("a game without hits is not recorded") << "M0" << false;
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
            if (!played.contains('0'))
                recorder.hit(other, language, answer, 5, 99);
            recorder.gameEnded(GameRecord::NewGame);
        }
        QCOMPARE(recorder.unsaved(), 0);
        QCOMPARE(store.dueWords().contains(word), due);
        QVERIFY(!store.dueWords().contains(other));
    }
};

// Child mode for twoProcesses: records COUNT games of list NAME into FOLDER.
int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--record") {
        QCoreApplication app(argc, argv);
        ResultsStore store(QString::fromLocal8Bit(argv[2]));
        if (!store.open())
            return 2;
        const int count = QByteArray(argv[3]).toInt();
        const QString list = QStringLiteral("lista%1").arg(QString::fromLocal8Bit(argv[4]));
        for (int i = 0; i < count; ++i) {
            GameRecord g;
            g.started = QDateTime::currentDateTimeUtc();
            g.level = "Hacker";
            g.listName = list;
            g.listFingerprint = "abc";
            g.score = 11 * (i + 1);
            g.wordsHit = 1;
            g.charsHit = i + 1;
            GameRecord::Attempt y;
            y.row = QStringList{"kissa", "katt", "cat"};
            y.hits = 1;
            y.runAfter = 1;
            g.attempts << y;
            if (!store.record(g)) {
                fprintf(stderr, "%s\n", qPrintable(store.problem()));
                return 1;
            }
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_ResultsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ResultsStore.moc"
