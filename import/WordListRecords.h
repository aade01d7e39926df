#pragma once

#include "WordListLayout.h"
#include "WordListLines.h"

#include <QString>
#include <QStringList>

#include <array>

// The records of a word list as cells: a record is a line, or in a quoted list lines
// joined by a quoted line break; its cells go to the languages the layout gives. Blank
// lines, comments (#), the title and the header row are no records.
class WordListRecords
{
public:
    using Cells = std::array<QString, 3>;

    // Longest quoted record kept; longer ones are left out, not buffered.
    static constexpr qsizetype MaxRecordChars = 4096;
    static constexpr int MaxRecordLines = 50;

    WordListRecords(WordListLines &lines, WordListLayout &layout);

    // The next record. True with either cells() or, when the record cannot be a row,
    // problem() set; false at the end of the list.
    bool next();
    const Cells &cells() const { return FCells; }
    QString problem() const { return FProblem; }
    qint64 lineNumber() const { return FLineNumber; }

    // Whether any line held more than white space.
    bool sawText() const { return FSawText; }
    // One column, ignored columns, comments.
    QStringList notes() const;
    // Those notes that leave part of the list unplayed: ignored columns.
    QStringList changes() const;

    // The cells of one line alone; none when a quote is left open.
    static QStringList fieldsOf(const QString &text, QChar separator, bool quoting);

private:
    using Line = WordListLines::Line;

    bool isBlank(const QString &text) const;
    QString ignoredColumnsNote() const;
    bool splitRecord(const Line &first, QStringList &fields);
    static bool splitQuoted(const QString &text, QChar separator, bool inQuotes, QString &field,
                            QStringList &fields);
    void assignCells(const QStringList &fields);

    WordListLines &FLines;
    WordListLayout &FLayout;

    Cells FCells;
    QString FProblem;
    qint64 FLineNumber = 0;

    bool FSawText = false;
    qint64 FRowsRead = 0;
    qint64 FComments = 0;
    qint64 FIgnoredColumnsLine = 0;
};
