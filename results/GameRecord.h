#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// One finished game as it goes into the results: the game's row and its words' attempts.
struct GameRecord
{
    // How a game ended; stored by its name, so the numbers may change.
    enum How { GameOver, NewGame, Level, Language, AnswerLanguage, List, Exit, Dictation };

    // A word's attempts in this game for one pair of shown and answer language.
    struct Attempt
    {
        QStringList row; // the row's three cells: the word's key whatever list it came from
        int language = 0;
        int answerLanguage = -1; // below 0: answered in the shown language
        int hits = 0;
        int misses = 0;
        QDateTime lastHit; // UTC; null when none
        QDateTime lastMiss;
        // The word's run of hits: reset by a miss in this game, then the hits after it.
        bool runBroken = false;
        int runAfter = 0;
    };

    QDateTime started; // UTC
    qint64 playedMs = 0;
    QString level;
    int language = 0;
    int answerLanguage = -1;
    QString listName; // empty: the game's own words
    QString listFingerprint;
    bool dictation = false; // words heard, not seen: scores of their own
    int score = 0;
    int wordsHit = 0;
    int charsHit = 0;
    int misses = 0;
    How how = GameOver;
    QVector<Attempt> attempts;

    double charsPerMinute() const
    {
        return playedMs > 0 ? charsHit * 60000.0 / double(playedMs) : 0.0;
    }

    static QString howName(How how);
    // The same in Finnish, for the window and the CSV file.
    static QString howText(const QString &name);
};
