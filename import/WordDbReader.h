#pragma once

#include "LineList.h"
#include "SqliteDatabase.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Reads the word table "kelmos" of an SQLite word database row by row, in an order that is
// the same at every reading (a table's stored order, a view's own, a table without rowid in
// its key's), each cell as the board reads it: the bytes as UTF-8 when they are valid
// UTF-8, as Latin-1 otherwise; NULL and missing columns as "". The file opens read-only,
// as any file from outside, and its reading is bounded: no value longer than
// SqliteDatabase::MaxValueBytes, no more steps of SQLite's machine than MaxSteps and
// StepsPerRow for each row given, and no more rows than the file has bytes (only a view
// that never ends gives more).
class WordDbReader
{
public:
    using Cells = std::array<QString, 3>;
    // The table of a word database.
    static QString tableName() { return QStringLiteral("kelmos"); }

    // Steps of SQLite's virtual machine the reading may take: MaxSteps at the start, for a
    // view to sort a million rows before its first, and StepsPerRow more with each row
    // given, where a table takes some ten. A recursive view that gives no row runs out
    // in well under a second.
    static constexpr qint64 MaxSteps = 10000000;
    static constexpr qint64 StepsPerRow = 1000;

    // FILE is a LocalPath name.
    explicit WordDbReader(const QString &file);
    WordDbReader(const WordDbReader &) = delete;
    WordDbReader &operator=(const WordDbReader &) = delete;

    // Asked now and then, from open() on; giving true stops the reading, as if it had ended.
    void setStop(std::function<bool()> stop);

    // False when the file cannot be opened as a word database; errorString() says why.
    bool open();
    // The next row; false at the end or on a read error (errorString() then not empty).
    bool readNext();
    const Cells &cells() const { return FCells; }
    qint64 rowNumber() const { return FRow; }
    // Rows in a table, -1 when they cannot be counted (a view is not counted: that would
    // run it twice).
    qint64 count();
    QString errorString() const { return FError; }
    // Rows whose cells were read as Latin-1; each says the list was not read as written.
    QStringList notes() const;

private:
    bool fail(const QString &what);
    QString stepFailure(int resultCode) const;

    QString FFile;
    SqliteDatabase FDb;
    SqliteDatabase::Table FTable;
    SqliteStatement FQuery;
    Cells FCells;
    qint64 FRow = 0;
    qint64 FMaxRows = 0;
    LineList FLatin1;
    QString FError;
};
