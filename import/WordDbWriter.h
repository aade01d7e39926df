#pragma once

#include "SqliteDatabase.h"

#include <QString>

#include <array>
#include <memory>

class QLockFile;

// Writes a word database: table "kelmos" of three text columns (Finnish, Swedish, English),
// rows in the order added. Everything goes into a temporary file beside the target, which
// takes the target's name only when commit() has finished it: there is never half a
// database under the target's name, and an old one stays until the new one is whole.
// The temporary file ".kelmos-XXXXXX.part" is written under the lock file beside it,
// ".kelmos-XXXXXX.lock", held from before the file is made until it is gone or renamed,
// so that DataFolder::removeLeftovers() tells a file being written from one abandoned.
class WordDbWriter
{
public:
    using Cells = std::array<QString, 3>;

    explicit WordDbWriter(const QString &target);
    ~WordDbWriter(); // discards what was not committed
    WordDbWriter(const WordDbWriter &) = delete;
    WordDbWriter &operator=(const WordDbWriter &) = delete;

    // False when the temporary file cannot be made; errorString() says why, in Finnish.
    bool open();
    bool add(const Cells &row);
    // The open database, for tables of its own beside the words (the import report).
    SqliteDatabase &database() { return FDb; }
    // Finishes the file, syncs it to the disk and puts it in place of the target; false,
    // with the target untouched, when any of that fails.
    bool commit();
    void discard();
    QString errorString() const { return FError; }

    // The lock file that guards the temporary file PART while it is written.
    static QString lockFileOf(const QString &part);

private:
    bool exec(const QString &sql);
    bool fail(const QString &what);
    bool failWriting(const QString &reason);

    QString FTarget;
    QString FTemporary;
    std::unique_ptr<QLockFile> FLock;
    SqliteDatabase FDb;
    SqliteStatement FInsert;
    QString FError;
};
