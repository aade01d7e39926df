#pragma once

#include <QString>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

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
    sqlite3 *handle() const { return FDb; }
    // Finishes the file and puts it in place of the target.
    bool commit();
    void discard();
    QString errorString() const { return FError; }

private:
    bool exec(const char *sql);
    bool fail(const QString &what);

    QString FTarget;
    QString FTemporary;
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FInsert = nullptr;
    QString FError;
};
