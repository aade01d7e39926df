#include "WordListReader.h"

#include "WordText.h"

#include <QByteArrayView>
#include <QFileInfo>
#include <QIODevice>

namespace {

constexpr qsizetype Chunk = 64 * 1024;
constexpr qsizetype TextProbe = 4096;   // a NUL byte in this much means the file is not text
constexpr int SniffLines = 20;          // lines looked at to find the separator
constexpr int ListedLines = 20;         // line numbers named in one note
constexpr qint64 MaxReserve = 2000000;  // rows the estimate may promise at most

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

int headerPosition(const QString &name)
{
    static const char *const names[3][4] = {
        {"suomi", "finnish", "finska", "fi"},
        {"ruotsi", "svenska", "swedish", "sv"},
        {"englanti", "english", "engelska", "en"},
    };
    for (int position = 0; position < 3; ++position) {
        for (const char *known : names[position]) {
            if (name == QLatin1String(known))
                return position;
        }
    }
    return -1;
}

// "rivi 4", "rivit 4 ja 9", "rivit 4, 9, 12 ja 30 muuta"
QString lineList(const QList<qint64> &lines, qint64 total)
{
    QStringList numbers;
    for (qint64 n : lines)
        numbers << QString::number(n);
    if (total == 1)
        return QStringLiteral("Rivi %1").arg(numbers.first());
    const qint64 more = total - lines.size();
    if (more > 0)
        return QStringLiteral("Rivit %1 ja %2 muuta").arg(numbers.join(QStringLiteral(", "))).arg(more);
    const QString last = numbers.takeLast();
    return QStringLiteral("Rivit %1 ja %2").arg(numbers.join(QStringLiteral(", ")), last);
}

void noteLine(QList<qint64> &lines, qint64 &count, qint64 line)
{
    if (lines.size() < ListedLines)
        lines.append(line);
    ++count;
}

// How many sampled lines hold each separator. Commas and semicolons are counted twice:
// with the quote state carried over lines, as a quoted field may hold a line break, and
// line by line, for when a quote is never closed.
struct SeparatorCounts
{
    int lines = 0;
    int tab = 0;
    int comma[2] = {0, 0};     // [carried, by line]
    int semicolon[2] = {0, 0};
    bool quoted = false;

    void add(const QString &text)
    {
        ++lines;
        tab += text.contains(QLatin1Char('\t'));
        bool lineQuoted = false;
        bool comma0 = false, comma1 = false, semicolon0 = false, semicolon1 = false;
        for (const QChar c : text) {
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
                lineQuoted = !lineQuoted;
            } else if (c == QLatin1Char(',')) {
                comma0 = comma0 || !quoted;
                comma1 = comma1 || !lineQuoted;
            } else if (c == QLatin1Char(';')) {
                semicolon0 = semicolon0 || !quoted;
                semicolon1 = semicolon1 || !lineQuoted;
            }
        }
        comma[0] += comma0;
        comma[1] += comma1;
        semicolon[0] += semicolon0;
        semicolon[1] += semicolon1;
    }

    // A separator is one that at least half of the lines hold, so that a stray tab or
    // comma in a word file does not make it a table; of those, the one most lines hold,
    // and a tab wins a tie (words hold commas more often). Null: one column.
    QChar separator(bool tabOnly) const
    {
        const auto common = [this](int n) { return n > 0 && 2 * n >= lines; };
        const int way = quoted ? 1 : 0;
        const int commas = comma[way];
        const int semicolons = semicolon[way];
        if (tabOnly)
            return common(tab) ? QLatin1Char('\t') : QChar();
        if (common(tab) && tab >= qMax(commas, semicolons))
            return QLatin1Char('\t');
        if (common(semicolons) && semicolons >= commas)
            return QLatin1Char(';');
        if (common(commas))
            return QLatin1Char(',');
        return QChar();
    }
};

} // namespace

WordListReader::WordListReader(QIODevice *device, const QString &fileName)
    : FDevice(device)
    , FFileName(fileName)
    , FSuffix(QFileInfo(fileName).suffix().toLower())
{
}

bool WordListReader::start()
{
    fillBytes(TextProbe);
    if (FBytes.isEmpty()) {
        FError = QStringLiteral("Tiedosto on tyhjä.");
        return false;
    }
    if (FBytes.startsWith(QByteArray("SQLite format 3\0", 16))) {
        FSqlite = true;
        return false;
    }
    if (FBytes.startsWith("\xEF\xBB\xBF")) {
        FEncoding = Encoding::Utf8WithBom;
        FBytePos = 3;
    } else if (FBytes.startsWith("\xFF\xFE") || FBytes.startsWith("\xFE\xFF")) {
        // UTF-16 is turned into UTF-8 as it is read, so one line splitter serves both.
        FEncoding = Encoding::Utf16;
        FDecoder = QStringDecoder(FBytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                               : QStringDecoder::Utf16BE);
        FBytes = utf8Of(FBytes.mid(2));
        if (FDeviceEnd)
            FBytes += utf8Of(QByteArray());
    }
    if (FEncoding != Encoding::Utf16) {
        const qsizetype nul = FBytes.left(TextProbe).indexOf('\0');
        if (nul >= 0) {
            FError = QStringLiteral("Tiedosto ei ole tekstiä: sen alussa on NUL-tavu (tavu %1). "
                                    "Sanalistan pitää olla tekstitiedosto tai SQLite-sanatietokanta.")
                         .arg(nul + 1);
            return false;
        }
    }
    if (FBytePos >= FBytes.size() && FDeviceEnd) {
        FError = QStringLiteral("Tiedostossa on vain tavujärjestysmerkki (BOM), ei yhtään riviä.");
        return false;
    }
    sniff();
    return true;
}

bool WordListReader::fillBytes(qsizetype wanted)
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
    }
    return FBytes.size() >= wanted;
}

// UTF-16 as UTF-8. A high surrogate at the end of a chunk waits for its pair; one that
// stays alone, like a lone low surrogate, becomes U+FFFD, which the cleaner removes.
QByteArray WordListReader::utf8Of(const QByteArray &utf16)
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

bool WordListReader::nextLine(Line &line)
{
    if (!FPending.empty()) {
        line = std::move(FPending.front());
        FPending.pop_front();
        return true;
    }
    return readRawLine(line);
}

// One physical line: LF, CRLF and a lone CR all end it. A line longer than MaxLineBytes
// is skipped to its end and marked, so no line is ever held whole.
bool WordListReader::readRawLine(Line &line)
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
// UTF-8, Windows-1252 otherwise (a Latin-1 list, or one line pasted from one).
QString WordListReader::decodeLine(const QByteArray &bytes, qint64 number)
{
    if (FEncoding == Encoding::Utf16)
        return QString::fromUtf8(bytes);
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    if (FEncoding == Encoding::Utf8WithBom) {
        noteLine(FBadUtf8Lines, FBadUtf8Count, number);
        return QString::fromUtf8(bytes);
    }
    noteLine(FWindows1252Lines, FWindows1252Count, number);
    return fromWindows1252(bytes);
}

// Looks at the first lines for the separator; they are kept and read again as rows.
void WordListReader::sniff()
{
    SeparatorCounts counts;
    qsizetype chars = 0;
    Line line;
    while (counts.lines < SniffLines && chars < Chunk && readRawLine(line)) {
        FPending.push_back(line);
        chars += line.text.size();
        if (!line.tooLong && !line.text.trimmed().isEmpty() && !line.text.startsWith(QLatin1Char('#')))
            counts.add(line.text);
    }
    FSeparator = counts.separator(FSuffix == QLatin1String("tsv") || FSuffix == QLatin1String("tab"));
    FOneColumn = FSeparator.isNull();
    // A quote is an ordinary character in a tab-separated list.
    FQuoting = FSeparator == QLatin1Char(',') || FSeparator == QLatin1Char(';')
        || (FOneColumn && FSuffix == QLatin1String("csv"));
    FTitlePending = FOneColumn && FSuffix == QLatin1String("txt");
    FHeaderPending = !FTitlePending;

    const qint64 consumed = FDevice->pos() - (FBytes.size() - FBytePos);
    if (!FPending.empty() && consumed > 0)
        FEstimatedRows = qMin(MaxReserve, FDevice->size() * qint64(FPending.size()) / consumed);
}

// A blank line holds nothing but white space; a separator is not white space.
bool WordListReader::isBlank(const QString &text) const
{
    for (const QChar c : text) {
        if (!c.isSpace() || c == FSeparator)
            return false;
    }
    return true;
}

bool WordListReader::readNext()
{
    FProblem.clear();
    Line line;
    while (nextLine(line)) {
        FLineNumber = line.number;
        if (line.tooLong) {
            FSawText = true;
            FProblem = QStringLiteral("rivi on liian pitkä (yli %1 tavua)").arg(MaxLineBytes);
            return true;
        }
        if (isBlank(line.text))
            continue;
        FSawText = true;
        if (line.text.startsWith(QLatin1Char('#'))) {
            ++FComments;
            continue;
        }
        if (FTitlePending) {
            FTitlePending = false;
            FTitleLine = line.number;
            FTitle = WordText::typable(line.text.simplified()).left(60);
            continue;
        }
        QStringList fields;
        if (!splitRecord(line, fields)) {
            FProblem = QStringLiteral("lainausmerkki jää sulkematta, joten riviä ei voi lukea");
            return true;
        }
        if (FHeaderPending) {
            FHeaderPending = false;
            if (takeHeader(fields))
                continue;
        }
        assignCells(fields);
        ++FRowsRead;
        return true;
    }
    return false;
}

// CSV fields as RFC 4180 quotes them: a quoted field may hold the separator, a doubled
// quote and line breaks. An unclosed quote gives the lines after the first back, so that
// one stray quote costs one line, not the rest of the list.
bool WordListReader::splitRecord(const Line &first, QStringList &fields)
{
    if (!FQuoting) {
        fields = FOneColumn ? QStringList{first.text} : first.text.split(FSeparator);
        return true;
    }
    QList<Line> extra;
    const QString *text = &first.text;
    qsizetype total = text->size();
    QString field;
    bool inQuotes = false;
    for (;;) {
        inQuotes = splitQuoted(*text, inQuotes, field, fields);
        if (!inQuotes)
            break;
        Line next;
        const bool more = extra.size() < MaxRecordLines && total <= MaxRecordChars && nextLine(next);
        if (more && !next.tooLong) {
            extra.append(std::move(next));
            text = &extra.last().text;
            total += text->size();
            field += QLatin1Char('\n');
            continue;
        }
        if (more)
            extra.append(std::move(next));
        for (auto it = extra.rbegin(); it != extra.rend(); ++it)
            FPending.push_front(std::move(*it));
        return false;
    }
    fields << field;
    return true;
}

// One line of a quoted record, continuing FIELD; gives whether a quote is still open.
bool WordListReader::splitQuoted(const QString &text, bool inQuotes, QString &field,
                                 QStringList &fields) const
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                inQuotes = false;
        } else if (c == FSeparator && !FOneColumn) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            inQuotes = true; // a quote opens a field only at its start (spaces before it aside)
            field.clear();
        } else {
            field += c;
        }
    }
    return inQuotes;
}

bool WordListReader::takeHeader(const QStringList &fields)
{
    QList<int> positions;
    QStringList names;
    bool used[3] = {false, false, false};
    for (const QString &field : fields) {
        const QString name = field.trimmed();
        if (name.isEmpty()) {
            positions << -1;
            continue;
        }
        const int position = headerPosition(name.toLower());
        if (position < 0 || used[position])
            return false;
        used[position] = true;
        positions << position;
        names << name;
    }
    if (names.isEmpty())
        return false;
    FPositions = positions;
    FHeaderLine = FLineNumber;
    FHeaderNames = names.join(QStringLiteral(", "));
    return true;
}

void WordListReader::assignCells(const QStringList &fields)
{
    FCells = Cells();
    if (FOneColumn) {
        // A word of a one-language list plays whichever language is chosen.
        const QString word = fields.value(0);
        FCells = {word, word, word};
        return;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int position = FPositions.isEmpty() ? (i < 3 ? int(i) : -1) : (i < FPositions.size() ? FPositions.at(i) : -1);
        if (position >= 0)
            FCells[position] = fields.at(i);
        else if (FIgnoredColumnsLine == 0 && !fields.at(i).trimmed().isEmpty())
            FIgnoredColumnsLine = FLineNumber;
    }
}

QString WordListReader::emptyReason() const
{
    if (!FSawText)
        return QStringLiteral("Tiedostossa on vain tyhjiä rivejä.");
    if (FTitleLine > 0)
        return QStringLiteral("Tiedostossa on vain otsikkorivi, ei yhtään sanaa.");
    return QStringLiteral("Tiedostossa ei ole yhtään sanariviä.");
}

QStringList WordListReader::notes() const
{
    QStringList notes;
    if (FTitleLine > 0)
        notes << QStringLiteral("Rivi %1 on listan otsikko ”%2”; sitä ei pelata.").arg(FTitleLine).arg(FTitle);
    if (FHeaderLine > 0)
        notes << QStringLiteral("Rivi %1 on sarakkeiden otsikkorivi (%2); sitä ei pelata.")
                     .arg(FHeaderLine).arg(FHeaderNames);
    if (FOneColumn && FRowsRead > 0)
        notes << QStringLiteral("Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.");
    if (FIgnoredColumnsLine > 0)
        notes << QStringLiteral("Rivillä %1 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, "
                                "englanti); ylimääräiset sarakkeet jätettiin huomiotta.")
                     .arg(FIgnoredColumnsLine);
    if (FWindows1252Count > 0)
        notes << QStringLiteral("%1: ei UTF-8-tekstiä, luettiin Windows-1252-merkistönä (Latin-1).")
                     .arg(lineList(FWindows1252Lines, FWindows1252Count));
    if (FBadUtf8Count > 0)
        notes << QStringLiteral("%1: virheellisiä UTF-8-tavuja, ne poistettiin.")
                     .arg(lineList(FBadUtf8Lines, FBadUtf8Count));
    if (FComments == 1)
        notes << QStringLiteral("Yksi kommenttirivi (#) ohitettiin.");
    else if (FComments > 1)
        notes << QStringLiteral("%1 kommenttiriviä (#) ohitettiin.").arg(FComments);
    return notes;
}
