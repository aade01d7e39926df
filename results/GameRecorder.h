#pragma once

#include "GameRecord.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include <functional>

class ResultsStore;

// Counts a game's hits and misses in memory and records the game in one go when it ends,
// if it scored a hit. Play itself touches no file and starts no timer.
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
        bool dictation = false;
    };

    explicit GameRecorder(ResultsStore *store, QObject *parent = nullptr);

    std::function<Setup()> setup;

    // ROW is the word's three cells; SCORE the game's score after the hit.
    void hit(const QStringList &row, int language, int answerLanguage, int chars, int score);
    void miss(const QStringList &row, int language, int answerLanguage);
    // Records the game that ends now when it scored a hit, and starts the next one's clock.
    void gameEnded(GameRecord::How how);

    // Games that could not be written yet; each later end tries them again, oldest first.
    int unsaved() const { return int(FUnsaved.size()); }
    static constexpr int KeptUnsaved = 100;

    // The list's name and fingerprint; both empty for the game's own words. A list about
    // to be written over is asked first, so that a game on it keeps the words it had.
    std::pair<QString, QString> listKey(const QString &listFile);

signals:
    // After every attempt to record, written or not.
    void recorded();

private:
    GameRecord::Attempt &attempt(const QStringList &row, int language, int answerLanguage);
    void begin();
    static QString stampOf(const QString &file);
    QString fingerprintOf(const QString &file, const QString &stamp);

    ResultsStore *FStore;
    GameRecord FGame;
    bool FBegun = false;
    QString FListFile;
    QString FListStamp;
    QHash<QString, int> FIndex;
    QElapsedTimer FClock;
    QVector<GameRecord> FUnsaved;
    QHash<QString, QString> FFingerprints; // path|size|mtime -> fingerprint
};
