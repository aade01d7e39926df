#pragma once

#include "SqliteDatabase.h"

#include <QString>

#include <array>

// Writes a word database: table "kelmos" of three text columns (Finnish, Swedish, English),
// rows in the order added. Everything goes into a temporary file beside the target, which
// takes the target's name only when commit() has finished it: there is never half a
// database under the target's name, and an old one stays until the new one is whole.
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

private:
    bool exec(const QString &sql);
    bool fail(const QString &what);
    bool failWriting(const QString &reason);

    QString FTarget;
    QString FTemporary;
    SqliteDatabase FDb;
    SqliteStatement FInsert;
    QString FError;
};
