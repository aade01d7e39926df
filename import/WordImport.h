#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Word lists a player brings: text tables, word files and SQLite word databases, read,
// cleaned and written into a word database the board opens. Shared by the game and the
// kelmos-words tool; every text meant for the player is Finnish.
namespace WordImport {

// One line of the list that did not become a row, and why.
struct LeftOut
{
    qint64 line = 0;
    QString reason;
};

// What became of one list.
struct Report
{
    QString fileName;      // as the player named it
    bool readable = false; // false: nothing could be read, and error says why
    QString error;
    qint64 kept = 0;
    QList<LeftOut> leftOut; // every line left out, in file order
    QStringList notes;      // encoding, title line, ignored columns

    // 0 every row kept, 1 some left out, 2 nothing could be read.
    int exitCode() const;
    // The whole report, one line per item, in Finnish.
    QString text() const;
    // Rows kept and left out, then the first lines left out with their reasons, in Finnish.
    QString summary(int firstLines = 5) const;
};

// A word database for the game and what reading the list said.
struct GameList
{
    QString database; // absolute path of the SQLite file; empty when the list cannot be used
    QString table;    // the word table in it
    Report report;
};

// Reads FILE for the game. An SQLite word database is used as it is; a text list is turned
// into a word database (table "kelmos") under DATADIR, reused while the list is unchanged.
GameList prepareForGame(const QString &file, const QString &dataDir);

} // namespace WordImport
