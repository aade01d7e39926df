#pragma once

#include "GameRecord.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <functional>

class ResultsStore;

// Counts a game's hits and misses in memory and records the game in one go when it ends,
// if it scored a hit. A hit or a miss touches no file. A game's end never waits for
// another game's lock: what cannot be written yet waits in memory, in order, and a timer
// that backs off tries it again, while the next game runs too, until the store takes it.
// A list's fingerprint comes from the caller, or is hashed off the window's thread.
class GameRecorder : public QObject
{
    Q_OBJECT
public:
    // What a game is played with, asked at its first hit or miss: every change of these
    // ends the game first.
    struct Setup
    {
        QString level;
        QString listFile; // empty: the game's own words
        QString listFingerprint; // the list's content hash as its import made it; empty: unknown
        bool dictation = false;
    };

    explicit GameRecorder(ResultsStore *store, QObject *parent = nullptr);
    ~GameRecorder() override;

    std::function<Setup()> setup;
    // A steady clock in milliseconds; tests give their own. Restarts the game's time.
    void setClock(std::function<qint64()> clock);

    // While held (paused, or behind a box that holds the game) the game's time stands.
    void setHeld(bool held);
    bool isHeld() const { return FHeld; }

    // ROW is the word's three cells; SCORE the game's score after the hit.
    void hit(const QStringList &row, int language, int answerLanguage, int chars, int score);
    void miss(const QStringList &row, int language, int answerLanguage);
    // Records the game that ends now when it scored a hit, and starts the next one's clock.
    void gameEnded(GameRecord::How how);

    // Games that could not be written yet, oldest first: tried again at each end and
    // after a while, from FirstRetryMs doubling up to LastRetryMs.
    int unsaved() const { return int(FUnsaved.size()); }
    static constexpr int KeptUnsaved = 100;
    static constexpr int FirstRetryMs = 500;
    static constexpr int LastRetryMs = 60000;
    // How long a game's end waits for another game's lock.
    static constexpr int EndWaitMs = 0;
    // Waits up to MS for the fingerprints being hashed and for another game's lock, and
    // writes what waits: at the program's end, and in tests. True when nothing is left.
    bool flush(int ms);
    bool hashing() const { return !FHashing.isEmpty(); }

    // The list's name and fingerprint; both empty for the game's own words. The import's
    // fingerprint, IMPORTED, is taken as it is; without one the file is hashed off the
    // window's thread, and the fingerprint is empty until fingerprintKnown().
    std::pair<QString, QString> listKey(const QString &listFile, const QString &imported = QString());

signals:
    // After every attempt to record, written or not.
    void recorded();
    void fingerprintKnown();

private:
    struct Unsaved
    {
        GameRecord game;
        QString stamp; // set while the list's fingerprint is being hashed
    };

    GameRecord::Attempt &attempt(const QStringList &row, int language, int answerLanguage);
    void begin();
    qint64 playedMs() const;
    static QString stampOf(const QString &file);
    QString knownFingerprint(const QString &file, const QString &stamp);
    bool collectHashes();
    bool writeUnsaved();

    ResultsStore *FStore;
    GameRecord FGame;
    bool FBegun = false;
    QString FListFile;
    QString FListStamp;
    QString FListFingerprint;
    QHash<QString, int> FIndex;
    QElapsedTimer FSteady;
    std::function<qint64()> FClock;
    qint64 FPlayed = 0;
    qint64 FRunningSince = 0;
    bool FHeld = false;
    QVector<Unsaved> FUnsaved;
    QTimer FRetry;
    int FRetryMs = FirstRetryMs;
    QHash<QString, QString> FFingerprints; // path|size|mtime -> fingerprint
    QSet<QString> FHashing;
    QThreadPool FHasher;
    QMutex FHashedLock;
    QHash<QString, QString> FHashed; // filled by the hasher, taken by collectHashes()
};
