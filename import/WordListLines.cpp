#include "WordListLines.h"

#include "SqliteDatabase.h"

#include <QByteArrayView>
#include <QIODevice>

#include <optional>

namespace {

constexpr qsizetype TextProbe = 4096; // bytes looked at to tell text from other files

// Windows-1252 at 0x80..0x9F; the five unassigned bytes stay C1 controls, which the
// cleaner removes.
const char16_t Windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = (u >= 0x80 && u < 0xA0) ? QChar(Windows1252[u - 0x80]) : QChar(u);
    }
    return text;
}

bool textByte(unsigned char b)
{
    return b >= 0x20 || b == '\t' || b == '\n' || b == '\r';
}

// UTF-16 without a byte-order mark: in text of mostly Latin letters every other byte is
// NUL, the high byte of each character, and the other bytes are text. Gives the byte
// order, or nothing when the NUL bytes do not fall so.
std::optional<QStringDecoder::Encoding> utf16Order(QByteArrayView probe)
{
    const qsizetype pairs = probe.size() / 2;
    qsizetype highNul[2] = {0, 0}; // [little-endian, big-endian]
    qsizetype textLow[2] = {0, 0};
    for (qsizetype i = 0; i < pairs; ++i) {
        const auto a = static_cast<unsigned char>(probe[2 * i]);
        const auto b = static_cast<unsigned char>(probe[2 * i + 1]);
        if (a != 0 && b == 0) {
            ++highNul[0];
            textLow[0] += textByte(a);
        } else if (a == 0 && b != 0) {
            ++highNul[1];
            textLow[1] += textByte(b);
        }
    }
    for (int order = 0; order < 2; ++order) {
        const qsizetype n = highNul[order];
        const qsizetype other = highNul[1 - order];
        if (n > 0 && 2 * n >= pairs && 20 * other <= n && 10 * textLow[order] >= 9 * n)
            return order == 0 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
    }
    return std::nullopt;
}

// A file holding a NUL byte is text with a stray NUL unless other control bytes show it
// is something else: a program, a picture, an archive.
bool binary(QByteArrayView probe)
{
    if (!probe.contains('\0'))
        return false;
    qsizetype controls = 0;
    for (const char c : probe) {
        const auto b = static_cast<unsigned char>(c);
        controls += (b != 0 && !textByte(b) && b != '\f' && b != '\v') || b == 0x7F;
    }
    return controls >= 4 && 64 * controls >= probe.size();
}

} // namespace

WordListLines::WordListLines(QIODevice *device)
    : FDevice(device)
{
}

bool WordListLines::start()
{
    FDeviceSize = FDevice->size();
    fillBytes(TextProbe);
    if (FBytes.isEmpty()) {
        FError = QStringLiteral("Tiedosto on tyhjä.");
        return false;
    }
    if (SqliteDatabase::hasFileHeader(FBytes)) {
        FSqlite = true;
        return false;
    }
    if (FBytes.startsWith("\xEF\xBB\xBF")) {
        FEncoding = Encoding::Utf8WithBom;
        FBytePos = 3;
    } else if (FBytes.startsWith("\xFF\xFE")) {
        startUtf16(QStringDecoder::Utf16LE, 2);
    } else if (FBytes.startsWith("\xFE\xFF")) {
        startUtf16(QStringDecoder::Utf16BE, 2);
    } else if (const auto order = utf16Order(QByteArrayView(FBytes).first(qMin(FBytes.size(), TextProbe)))) {
        FUtf16WithoutBom = true;
        startUtf16(*order, 0);
    }
    if (FEncoding != Encoding::Utf16 && binary(QByteArrayView(FBytes).first(qMin(FBytes.size(), TextProbe)))) {
        FError = QStringLiteral("Tiedosto ei ole tekstiä: sen alussa on NUL-tavu (tavu %1). "
                                "Sanalistan pitää olla tekstitiedosto tai SQLite-sanatietokanta.")
                     .arg(FBytes.indexOf('\0') + 1);
        return false;
    }
    if (FBytePos >= FBytes.size() && FDeviceEnd) {
        FError = QStringLiteral("Tiedostossa on vain tavujärjestysmerkki (BOM), ei yhtään riviä.");
        return false;
    }
    return true;
}

// UTF-16 is turned into UTF-8 as it is read, so one line splitter serves both.
void WordListLines::startUtf16(QStringDecoder::Encoding order, qsizetype skip)
{
    FEncoding = Encoding::Utf16;
    FDecoder = QStringDecoder(order);
    FBytes = utf8Of(FBytes.mid(skip));
    if (FDeviceEnd)
        FBytes += utf8Of(QByteArray());
}

bool WordListLines::fillBytes(qsizetype wanted)
{
    if (FBytePos > 0) {
        FBytes.remove(0, FBytePos);
        FBytePos = 0;
    }
    while (!FDeviceEnd && FBytes.size() < wanted) {
        QByteArray chunk(Chunk, Qt::Uninitialized);
        const qint64 n = FDevice->read(chunk.data(), Chunk);
        if (n <= 0) {
            FDeviceEnd = true;
            if (FEncoding == Encoding::Utf16)
                FBytes += utf8Of(QByteArray());
            break;
        }
        chunk.truncate(n);
        if (FEncoding == Encoding::Utf16)
            FBytes += utf8Of(chunk);
        else
            FBytes += chunk;
        // Every byte goes through here, however the lines fall: a stop is heard after a
        // chunk whether it holds rows, blank lines or part of one endless line.
        const qint64 done = FDevice->pos();
        if (FProgress
            && !FProgress(FDeviceSize > 0 ? int(qBound(qint64(0), done * 1000 / FDeviceSize, qint64(1000))) : 0)) {
            FDeviceEnd = true;
            if (FEncoding == Encoding::Utf16)
                FBytes += utf8Of(QByteArray());
        }
    }
    return FBytes.size() >= wanted;
}

// UTF-16 as UTF-8. A high surrogate at the end of a chunk waits for its pair; one that
// stays alone, like a lone low surrogate, becomes U+FFFD, which the cleaner removes.
QByteArray WordListLines::utf8Of(const QByteArray &utf16)
{
    QString text = FHeldSurrogate + QString(FDecoder.decode(utf16));
    FHeldSurrogate.clear();
    if (!utf16.isEmpty() && !text.isEmpty() && text.back().isHighSurrogate()) {
        FHeldSurrogate = text.back();
        text.chop(1);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar(QChar::ReplacementCharacter);
    }
    return text.toUtf8();
}

bool WordListLines::next(Line &line)
{
    if (!FGivenBack.empty()) {
        line = std::move(FGivenBack.front());
        FGivenBack.pop_front();
        return true;
    }
    return readLine(line);
}

void WordListLines::giveBack(Line line)
{
    // Given back last to first, as a reader steps back.
    FGivenBack.push_front(std::move(line));
}

// One physical line: LF, CRLF and a lone CR all end it. A line longer than MaxLineBytes
// is skipped to its end and marked, so no line is ever held whole.
bool WordListLines::readLine(Line &line)
{
    bool tooLong = false;
    for (;;) {
        const char *d = FBytes.constData();
        const qsizetype size = FBytes.size();
        qsizetype end = FBytePos;
        while (end < size && d[end] != '\n' && d[end] != '\r')
            ++end;
        if (end < size && d[end] == '\r' && end + 1 == size && !FDeviceEnd) {
            fillBytes(size - FBytePos + Chunk); // is the CR followed by an LF?
            continue;
        }
        if (end == size && !FDeviceEnd) {
            if (size - FBytePos > MaxLineBytes) {
                tooLong = true;
                FBytePos = size;
            }
            fillBytes(size - FBytePos + Chunk);
            continue;
        }
        if (end == size && FBytePos == size && !tooLong)
            return false;
        const QByteArray bytes = FBytes.mid(FBytePos, end - FBytePos);
        FBytePos = end;
        if (end < size)
            FBytePos += (d[end] == '\r' && end + 1 < size && d[end + 1] == '\n') ? 2 : 1;
        line.number = FNextLine++;
        line.tooLong = tooLong || bytes.size() > MaxLineBytes;
        line.text = line.tooLong ? QString() : decodeLine(bytes, line.number);
        return true;
    }
}

// Without a byte-order mark each line decides for itself: UTF-8 when its bytes are valid
// UTF-8, Windows-1252 otherwise (a Latin-1 list, or one line pasted from one). A NUL is
// a control character like the others, but it goes here, so that a line of them is blank.
QString WordListLines::decodeLine(const QByteArray &bytes, qint64 number)
{
    QString text;
    if (FEncoding == Encoding::Utf16 || QByteArrayView(bytes).isValidUtf8()) {
        text = QString::fromUtf8(bytes);
    } else if (FEncoding == Encoding::Utf8WithBom) {
        FBadUtf8.add(number);
        text = QString::fromUtf8(bytes);
    } else {
        FWindows1252.add(number);
        text = fromWindows1252(bytes);
    }
    if (text.contains(QChar(0))) {
        const qsizetype before = text.size();
        text.remove(QChar(0));
        FNulBytes += before - text.size();
        FNul.add(number);
    }
    return text;
}

qint64 WordListLines::bytesRead() const
{
    return FDevice->pos() - (FBytes.size() - FBytePos);
}

qint64 WordListLines::deviceSize() const
{
    return FDeviceSize;
}

QStringList WordListLines::notes() const
{
    QStringList notes;
    if (FUtf16WithoutBom)
        notes << QStringLiteral("Tiedosto luettiin UTF-16-tekstinä, vaikka sen alussa ei ole "
                                "tavujärjestysmerkkiä (BOM).");
    if (!FWindows1252.isEmpty())
        notes << QStringLiteral("%1: ei UTF-8-tekstiä, luettiin Windows-1252-merkistönä (Latin-1).")
                     .arg(FWindows1252.text());
    if (!FBadUtf8.isEmpty())
        notes << QStringLiteral("%1: virheellisiä UTF-8-tavuja, ne poistettiin.").arg(FBadUtf8.text());
    if (!FNul.isEmpty())
        notes << QStringLiteral("%1: %2 poistettiin.")
                     .arg(FNul.text(), FNulBytes == 1 ? QStringLiteral("NUL-tavu") : QStringLiteral("NUL-tavut"));
    return notes;
}
