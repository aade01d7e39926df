#pragma once

#include "GameRecord.h"
#include "SqliteDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

// The results database tulokset.sqlite: every recorded game in the order it was recorded,
// and every word's hits and misses. One transaction per game. A damaged file, or an SQLite
// file that is not ours, is moved aside and a new one started, but only while no other
// running game has it open; a newer version's file is never moved or changed. A folder that
// cannot be written still shows the games in it. Every text is Finnish.
class ResultsStore
{
public:
    static constexpr int SchemaVersion = 2;
    static const char *const FileName;
    // Beside the file, held shared by every open store: "in use", so never moved aside.
    static const char *const InUseSuffix;
    // Another game may be writing its own result: wait this long for its lock.
    static constexpr int BusyTimeoutMs = 3000;

    struct Game
    {
        qint64 id = 0;
        QDateTime started;
        int score = 0;
        int wordsHit = 0;
        double charsPerMinute = 0;
    };
    struct Miss
    {
        QStringList row;
        qint64 hits = 0;
        qint64 misses = 0;
    };

    explicit ResultsStore(const QString &folder);
    ~ResultsStore();
    ResultsStore(const ResultsStore &) = delete;
    ResultsStore &operator=(const ResultsStore &) = delete;

    QString path() const { return FPath; }
    QString folder() const { return FFolder; }
    // Opens the file, making the folder and the file when missing; false, with problem()
    // set, when results cannot be saved. The games already stored may still be readable
    // then (isOpen()).
    bool open();
    bool isOpen() const { return FDb.isOpen(); }
    bool canSave() const { return FCanSave; }
    // Waits up to MS for another game's lock before a write gives up (SQLite's busy timeout).
    void setBusyTimeout(int ms);
    // Why results cannot be saved, as a sentence; empty while they can.
    QString problem() const { return FProblem; }
    // The notice about a file moved aside, once: empty from the second call on.
    QString takeNotice();

    // False, with problem() set, when the game could not be written; it may be tried again.
    bool record(const GameRecord &game);

    // The best games of a list (empty name: the game's own words) at a level, best first;
    // games in dictation stand apart from the others.
    QVector<Game> best(const QString &listName, const QString &fingerprint, const QString &level, int count,
                       bool dictation = false);
    // Every game of a list in the one mode, in the order recorded.
    QVector<Game> progress(const QString &listName, const QString &fingerprint, bool dictation = false);
    qint64 latestGame();
    QVector<Miss> mostMissed(int count);
    // Missed at least once, and not hit three times in a row since the last miss.
    QVector<QStringList> dueWords();
    static constexpr int RunToLeave = 3;

    // Every game as UTF-8 CSV with a header row.
    bool writeCsv(QIODevice *out);

    // The connection itself, for checks of the file's state.
    SqliteDatabase &database() { return FDb; }

    // The file's SHA-256 as hex, the list's fingerprint; empty when it cannot be read.
    static QString fingerprint(const QString &file);

private:
    enum Check { Usable, Broken, Foreign, Newer, Failed };
    Check check();
    Check upgrade(int from);
    bool newerOnDisk() const;
    void openToRead();
    bool moveAside(Check why);
    bool tryRecord(const GameRecord &game);
    // PRAGMA user_version; -1 when it cannot be read.
    qint64 userVersion();
    // A statement that failed with RESULTCODE: a damaged file goes aside; anything else
    // keeps new games out, and problem() says why.
    Check failure(int resultCode);
    void cannotSave(int resultCode);
    void cannotWriteFolder(int errorNumber);
    void newerVersion();
    void close();
    // The "in use" marker: shared while open, alone only to move the file aside.
    bool holdShared();
    bool holdAlone();

    QString FFolder;
    QString FPath;
    SqliteDatabase FDb;
    int FBusyMs = BusyTimeoutMs;
    bool FCanSave = false;
    int FInUse = -1;
    QString FProblem;
    QString FNotice;
};
