#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <deque>

class QIODevice;

// Pulls the rows of a word list kept as text one at a time, as QXmlStreamReader pulls
// tokens: a text table of one to three columns (tab, comma or semicolon; CSV quoting) or a
// word file of one word a line. It knows the line each row starts on and never holds more
// of the file than a few lines. Cells come out as read; cleaning them is WordCleaner's.
class WordListReader
{
public:
    using Cells = std::array<QString, 3>;

    // Longest physical line and quoted record kept; longer ones are left out, not buffered.
    static constexpr qsizetype MaxLineBytes = 64 * 1024;
    static constexpr qsizetype MaxRecordChars = 4096;
    static constexpr int MaxRecordLines = 50;

    WordListReader(QIODevice *device, const QString &fileName);

    // Reads the start: byte-order mark, text or not, separator, title. False when the list
    // cannot be read as text (errorString() says why) or is an SQLite file (isSqlite()).
    bool start();
    bool isSqlite() const { return FSqlite; }
    QString errorString() const { return FError; }

    // The next record. True with either cells() or, when the record cannot be a row,
    // problem() set; false at the end of the list.
    bool readNext();
    const Cells &cells() const { return FCells; }
    QString problem() const { return FProblem; }
    qint64 lineNumber() const { return FLineNumber; }

    // Why nothing was read when the list ended without a single record.
    QString emptyReason() const;
    // What the reader noticed along the way (encoding, title, header, ignored columns).
    QStringList notes() const;
    // Rough count of rows from the size of the file and its first lines.
    qint64 estimatedRows() const { return FEstimatedRows; }

private:
    enum class Encoding { Utf8, Utf8WithBom, Utf16 };
    struct Line
    {
        QString text;
        qint64 number = 0;
        bool tooLong = false;
    };

    bool fillBytes(qsizetype wanted);
    QByteArray utf8Of(const QByteArray &utf16);
    bool nextLine(Line &line);
    bool readRawLine(Line &line);
    bool readByteLine(Line &line);
    bool readTextLine(Line &line);
    QString decodeLine(const QByteArray &bytes, qint64 number);
    void sniff();
    bool isBlank(const QString &text) const;
    bool splitRecord(const Line &first, QStringList &fields);
    bool splitQuoted(const QString &text, bool inQuotes, QString &field, QStringList &fields) const;
    bool takeHeader(const QStringList &fields);
    void assignCells(const QStringList &fields);

    QIODevice *FDevice;
    QString FFileName;
    QString FSuffix;
    QString FError;
    bool FSqlite = false;

    Encoding FEncoding = Encoding::Utf8;
    QStringDecoder FDecoder;
    QString FHeldSurrogate;
    QByteArray FBytes;
    qsizetype FBytePos = 0;
    QString FText;
    qsizetype FTextPos = 0;
    bool FDeviceEnd = false;
    qint64 FNextLine = 1;
    std::deque<Line> FPending;

    QChar FSeparator; // null: one column
    bool FQuoting = false;
    bool FTitlePending = false;
    bool FHeaderPending = true;
    QList<int> FPositions; // position of each column, -1 for a column not used
    bool FOneColumn = false;

    Cells FCells;
    QString FProblem;
    qint64 FLineNumber = 0;
    qint64 FEstimatedRows = 0;

    bool FOnlyBom = false;
    bool FSawText = false;
    qint64 FRowsRead = 0;
    qint64 FComments = 0;
    qint64 FTitleLine = 0;
    QString FTitle;
    qint64 FHeaderLine = 0;
    QString FHeaderNames;
    qint64 FIgnoredColumnsLine = 0;
    QList<qint64> FWindows1252Lines;
    qint64 FWindows1252Count = 0;
    QList<qint64> FBadUtf8Lines;
    qint64 FBadUtf8Count = 0;
};
