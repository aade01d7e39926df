#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
    QList<LeftOut> leftOut; // every line left out, in file order, up to MaxListed
    QStringList notes;      // encoding, title line, ignored columns
    // Those notes that say the list was not read exactly as written: a first line taken
    // as a title, a header row, ignored columns, an encoding guessed, NUL bytes or
    // invisible joiners removed. In the order of notes.
    QStringList changes;
    qint64 notListed = 0;   // lines left out past the first MaxListed
    // Bit i set: the kept rows have a word at column i (0 Finnish, 1 Swedish, 2 English).
    unsigned languages = 0;
    bool cancelled = false; // stopped by the progress callback before the end

    // Lines left out beyond this many are counted, not listed, so a report stays small.
    static constexpr qsizetype MaxListed = 10000;

    qint64 leftOutCount() const { return leftOut.size() + notListed; }
    // True when every line of the list became a row as it is written: read whole, no
    // line left out, nothing in changes.
    bool readAsWritten() const;

    // 0 every row kept, 1 some left out, 2 nothing could be read.
    int exitCode() const;
    // The whole report, one line per item, in Finnish.
    QString text() const;
    // Rows kept and left out, what was not read as written (changes), then the first lines
    // left out with their reasons, in Finnish.
    QString summary(int firstLines = 5) const;
};

// A word database for the game and what reading the list said.
struct GameList
{
    QString database; // absolute path of the SQLite file; empty when the list cannot be used
    QString table;    // the word table in it
    Report report;
    // ContentHash::ofFile() of the list as it was read: its fingerprint. Empty when the
    // list could not be read to its end.
    QString contentHash;
    // The data folder could not be made or written: the list itself may be fine.
    bool folderFailed = false;
};

// Told how far the reading has come, in thousandths of the list; gives false to stop it.
using Progress = std::function<bool(int permille)>;

// The languages (bits as Report::languages) that have a word in the word table "kelmos"
// of the word database FILE; 0 when it cannot be read.
unsigned languagesOf(const QString &file);

// Reads and cleans FILE (a text list or an SQLite word database) without writing anything.
Report check(const QString &file);

// Writes the rows check(FILE) keeps into the word database DATABASE (table "kelmos"),
// replacing it only once the new one is whole. Writes nothing when the report's exit code
// is 2, and refuses to write over FILE itself.
Report build(const QString &file, const QString &database);

// Reads FILE for the game as check(FILE) does, and writes the rows it keeps into a word
// database (table "kelmos") under DATADIR, reused while the list's contents are unchanged.
// A text list and an SQLite word database go the same way: the game never plays a list
// check() calls unusable, nor a row it leaves out. PROGRESS, when given, hears how far the
// hashing and the reading have come and may stop them: a stop is heard within a chunk of
// 64 KiB of a text list, within a thousand of SQLite's steps of a word database.
GameList prepareForGame(const QString &file, const QString &dataDir, const Progress &progress = {});

} // namespace WordImport
