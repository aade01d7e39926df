#pragma once

#include "LineList.h"
#include "RowHashSet.h"

#include <QString>
#include <QStringList>

#include <array>

// Makes the cells of a row what a player can type, the same for every list: white space
// (tabs, line breaks, no-break and other Unicode spaces) trimmed and inner runs one space,
// then composed (NFC) with control and invisible format characters removed (WordText).
// Leaves out rows with no word, with a word over MaxLength characters, with a pictograph
// or emoji no keyboard types, and rows seen before.
class WordCleaner
{
public:
    using Cells = std::array<QString, 3>;

    // Longest word kept, in characters after composition: what the input line can take.
    static constexpr int MaxLength = 40;

    static QString cleanCell(const QString &cell);
    // Characters (code points), not UTF-16 units.
    static qsizetype length(const QString &word);

    // Cleans the row of the list's line LINE in place. Gives "" when the row is kept, else
    // why it is left out.
    QString cleanRow(Cells &row, qint64 line = 0);
    // What cleaning changed beyond white space and control characters.
    QStringList notes() const;
    // Room for about this many rows in the duplicate check.
    void reserve(qint64 rows) { FSeen.reserve(rows); }

private:
    RowHashSet FSeen;
    QString FJoined;
    LineList FJoinersRemoved;
};
