#pragma once

#include "LineList.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <deque>
#include <functional>

class QIODevice;

// The bytes of a word list as numbered lines of text: finds the encoding (UTF-8 with or
// without a byte-order mark, UTF-16 with or without one, Windows-1252 line by line), tells
// text from other files, and splits lines at LF, CRLF or a lone CR. Holds a few lines at
// most; a line over MaxLineBytes is skipped and marked, never buffered.
class WordListLines
{
public:
    struct Line
    {
        QString text;
        qint64 number = 0;
        bool tooLong = false;
    };

    static constexpr qsizetype MaxLineBytes = 64 * 1024;
    // Bytes read ahead at a time, and at the start to tell what the file is.
    static constexpr qsizetype Chunk = 64 * 1024;

    // Told, after each chunk read, the share of the device read so far in thousandths;
    // giving false ends the lines there, as if the device had ended.
    using Progress = std::function<bool(int permille)>;

    explicit WordListLines(QIODevice *device);
    void setProgress(Progress progress) { FProgress = std::move(progress); }

    // Reads the start of the file. False when it is not text (errorString() says why) or
    // is an SQLite file (isSqlite()).
    bool start();
    bool isSqlite() const { return FSqlite; }
    QString errorString() const { return FError; }

    // The next line, false at the end. Lines given back come first, in their order.
    bool next(Line &line);
    void giveBack(Line line);

    // Bytes of the device behind the lines read so far.
    qint64 bytesRead() const;
    qint64 deviceSize() const;

    // Encoding and removed NUL bytes; each says the text is not exactly as written.
    QStringList notes() const;

private:
    enum class Encoding { Utf8, Utf8WithBom, Utf16 };

    bool fillBytes(qsizetype wanted);
    void startUtf16(QStringDecoder::Encoding order, qsizetype skip);
    QByteArray utf8Of(const QByteArray &utf16);
    bool readLine(Line &line);
    QString decodeLine(const QByteArray &bytes, qint64 number);

    QIODevice *FDevice;
    qint64 FDeviceSize = 0;
    Progress FProgress;
    QString FError;
    bool FSqlite = false;

    Encoding FEncoding = Encoding::Utf8;
    bool FUtf16WithoutBom = false;
    QStringDecoder FDecoder;
    QString FHeldSurrogate;
    QByteArray FBytes;
    qsizetype FBytePos = 0;
    bool FDeviceEnd = false;
    qint64 FNextLine = 1;
    std::deque<Line> FGivenBack;

    LineList FWindows1252;
    LineList FBadUtf8;
    LineList FNul;
    qint64 FNulBytes = 0;
};
