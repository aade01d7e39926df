#pragma once

#include "WordListLayout.h"
#include "WordListLines.h"
#include "WordListRecords.h"

#include <QString>
#include <QStringList>

#include <array>

class QIODevice;

// Pulls the rows of a word list kept as text one at a time, as QXmlStreamReader pulls
// tokens: a text table of one to three columns (tab, comma or semicolon; CSV quoting) or a
// word file of one word a line. It knows the line each row starts on and never holds more
// of the file than a few lines. Cells come out as read; cleaning them is WordCleaner's.
// Bytes become lines in WordListLines, WordListLayout guesses the layout from the first
// lines, and WordListRecords turns lines into cells.
class WordListReader
{
public:
    using Cells = WordListRecords::Cells;

    static constexpr qsizetype MaxLineBytes = WordListLines::MaxLineBytes;
    static constexpr qsizetype MaxRecordChars = WordListRecords::MaxRecordChars;
    static constexpr int MaxRecordLines = WordListRecords::MaxRecordLines;

    WordListReader(QIODevice *device, const QString &fileName);

    // Told how far the bytes have been read, in thousandths, after every chunk; giving
    // false ends the list there. Set before start().
    void setProgress(WordListLines::Progress progress) { FLines.setProgress(std::move(progress)); }

    // Reads the start: byte-order mark, text or not, separator, title. False when the list
    // cannot be read as text (errorString() says why) or is an SQLite file (isSqlite()).
    bool start();
    bool isSqlite() const { return FLines.isSqlite(); }
    QString errorString() const { return FLines.errorString(); }

    // The next record. True with either cells() or, when the record cannot be a row,
    // problem() set; false at the end of the list.
    bool readNext() { return FRecords.next(); }
    const Cells &cells() const { return FRecords.cells(); }
    QString problem() const { return FRecords.problem(); }
    qint64 lineNumber() const { return FRecords.lineNumber(); }

    // Why nothing was read when the list ended without a single record.
    QString emptyReason() const;
    // What the reader noticed along the way (title, header, columns, encoding).
    QStringList notes() const;
    // Those of the notes that say the list was not read exactly as written: a title or a
    // header row taken out, columns ignored, an encoding guessed, bytes removed.
    QStringList changes() const;
    // Rough count of rows from the size of the file and its first lines.
    qint64 estimatedRows() const { return FEstimatedRows; }

private:
    WordListLines FLines;
    WordListLayout FLayout;
    WordListRecords FRecords;
    qint64 FEstimatedRows = 0;
};
