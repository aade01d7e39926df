#pragma once

#include "SqliteDatabase.h"

#include <QString>

#include <array>

// Reads the word table "kelmos" of an SQLite word database row by row, in an order that is
// the same at every reading (a table's stored order, a view's own, a table without rowid in
// its key's), each cell as the board reads it: the bytes as UTF-8 when they are valid
// UTF-8, as Latin-1 otherwise; NULL and missing columns as "". The file opens read-only,
// as any file from outside.
class WordDbReader
{
public:
    using Cells = std::array<QString, 3>;
    // The table of a word database.
    static QString tableName() { return QStringLiteral("kelmos"); }

    explicit WordDbReader(const QString &file);
    WordDbReader(const WordDbReader &) = delete;
    WordDbReader &operator=(const WordDbReader &) = delete;

    // False when the file cannot be opened as a word database; errorString() says why.
    bool open();
    // The next row; false at the end or on a read error (errorString() then not empty).
    bool readNext();
    const Cells &cells() const { return FCells; }
    qint64 rowNumber() const { return FRow; }
    // Rows in the table, -1 when they cannot be counted.
    qint64 count();
    QString errorString() const { return FError; }

private:
    bool fail(const QString &what);

    QString FFile;
    SqliteDatabase FDb;
    SqliteDatabase::Table FTable;
    SqliteStatement FQuery;
    Cells FCells;
    qint64 FRow = 0;
    QString FError;
};
