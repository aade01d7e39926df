#pragma once

#include <QString>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

// Reads the word table "kelmos" of an SQLite word database row by row, in its stored order,
// each cell as the board reads it: the bytes as UTF-8 when they are valid UTF-8, as
// Latin-1 otherwise; NULL and missing columns as "".
class WordDbReader
{
public:
    using Cells = std::array<QString, 3>;

    explicit WordDbReader(const QString &file);
    ~WordDbReader();
    WordDbReader(const WordDbReader &) = delete;
    WordDbReader &operator=(const WordDbReader &) = delete;

    // False when the file cannot be opened as a word database; errorString() says why.
    bool open();
    // The next row; false at the end or on a read error (errorString() then not empty).
    bool readNext();
    const Cells &cells() const { return FCells; }
    qint64 rowNumber() const { return FRow; }
    // Rows in the table, -1 when they cannot be counted.
    qint64 count() const;
    QString errorString() const { return FError; }

private:
    bool fail(const QString &what);

    QString FFile;
    sqlite3 *FDb = nullptr;
    sqlite3_stmt *FQuery = nullptr;
    Cells FCells;
    qint64 FRow = 0;
    QString FError;
};
