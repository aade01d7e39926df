#include "WordListLayout.h"

#include "WordListRecords.h"
#include "WordText.h"

#include <QFileInfo>

namespace {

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

// Cells that each name a language, none twice; empty cells leave their column out.
bool headerOf(const QStringList &fields, QList<int> &positions, QStringList &names)
{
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
    return !names.isEmpty();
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

// The capitals of a word, ordered so that a title's are above its words': "kissa",
// "Kissa", "KISSA". Words without cased letters and mixed ones ("iPhone") tell nothing.
enum class Capitals { None, Lower, Initial, Upper, Mixed };

Capitals capitalsOf(const QString &word)
{
    int upper = 0;
    int lower = 0;
    bool firstUpper = false;
    for (const QChar c : word) {
        if (c.isUpper() || c.isTitleCase()) {
            firstUpper = firstUpper || (upper == 0 && lower == 0);
            ++upper;
        } else if (c.isLower()) {
            ++lower;
        }
    }
    if (upper == 0)
        return lower == 0 ? Capitals::None : Capitals::Lower;
    if (lower == 0)
        return upper == 1 ? Capitals::Initial : Capitals::Upper;
    return firstUpper && upper == 1 ? Capitals::Initial : Capitals::Mixed;
}

bool ranked(Capitals c)
{
    return c == Capitals::Lower || c == Capitals::Initial || c == Capitals::Upper;
}

bool hasSpace(const QString &word)
{
    return word.contains(QLatin1Char(' '));
}

bool hasPunctuation(const QString &word)
{
    for (const QChar c : word) {
        if (c.isPunct())
            return true;
    }
    return false;
}

// A title does not look like the words under it: it has a space or punctuation that
// most of them lack, or capitals above those of most of them ("Eläimet" over "kissa").
bool looksLikeTitle(const QString &first, const QStringList &words)
{
    const auto most = [&words](auto has) {
        qsizetype n = 0;
        for (const QString &word : words)
            n += has(word);
        return 2 * n > words.size();
    };
    if (hasSpace(first) && !most(hasSpace))
        return true;
    if (hasPunctuation(first) && !most(hasPunctuation))
        return true;
    const Capitals capitals = capitalsOf(first);
    if (!ranked(capitals))
        return false;
    for (const Capitals usual : {Capitals::Lower, Capitals::Initial, Capitals::Upper}) {
        if (most([usual](const QString &word) { return capitalsOf(word) == usual; }))
            return int(capitals) > int(usual);
    }
    return false;
}

qsizetype filled(const QStringList &fields)
{
    qsizetype n = 0;
    for (const QString &field : fields)
        n += !field.trimmed().isEmpty();
    return n;
}

} // namespace

WordListLayout::WordListLayout(const QString &fileName)
    : FSuffix(QFileInfo(fileName).suffix().toLower())
{
}

void WordListLayout::guess(const QList<Line> &sample)
{
    SeparatorCounts counts;
    for (const Line &line : sample) {
        if (!line.tooLong && !line.text.trimmed().isEmpty() && !line.text.startsWith(QLatin1Char('#')))
            counts.add(line.text);
    }
    FSeparator = counts.separator(FSuffix == QLatin1String("tsv") || FSuffix == QLatin1String("tab"));
    // A quote is an ordinary character in a tab-separated list.
    FQuoting = FSeparator == QLatin1Char(',') || FSeparator == QLatin1Char(';')
        || (oneColumn() && FSuffix == QLatin1String("csv"));
    // A word file names no columns: its first word may well be "suomi".
    FHeaderPending = !(oneColumn() && FSuffix == QLatin1String("txt"));
    guessTitle(sample);
}

// The first line is a title when it does not look like the words of the lines under it:
// the words of a one-column list, the first cells of a table. In a table only a line of
// one cell above rows of more can be one; a header row never is.
void WordListLayout::guessTitle(const QList<Line> &sample)
{
    const Line *first = nullptr;
    QStringList firstFields;
    QStringList words;
    qsizetype rows = 0;
    qsizetype fullRows = 0;
    for (const Line &line : sample) {
        if (line.tooLong) {
            if (!first)
                return;
            continue;
        }
        if (line.text.trimmed().isEmpty() || line.text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = WordListRecords::fieldsOf(line.text, FSeparator, FQuoting);
        if (!first) {
            if (fields.isEmpty())
                return; // a quote left open: a record of several lines, no title
            first = &line;
            firstFields = fields;
            continue;
        }
        ++rows;
        fullRows += filled(fields) >= 2;
        const QString word = fields.value(0).simplified();
        if (!word.isEmpty())
            words << word;
    }
    if (!first)
        return;
    const bool wordFile = oneColumn() && FSuffix == QLatin1String("txt");
    if (FHeaderPending) {
        QList<int> positions;
        QStringList names;
        if (headerOf(firstFields, positions, names))
            return;
    }
    const QString text = firstFields.value(0).simplified();
    const bool candidate = oneColumn()
        || (filled(firstFields) == 1 && !text.isEmpty() && 2 * fullRows > rows);
    if (candidate && !words.isEmpty() && looksLikeTitle(text, words)) {
        FTitleLine = first->number;
        FTitle = WordText::typable(text).left(60);
    } else if (wordFile) {
        FFirstWordLine = first->number;
    }
}

bool WordListLayout::takeHeader(const QStringList &fields, qint64 line)
{
    FHeaderPending = false;
    QList<int> positions;
    QStringList names;
    if (!headerOf(fields, positions, names))
        return false;
    FPositions = positions;
    FHeaderLine = line;
    FHeaderNames = names.join(QStringLiteral(", "));
    return true;
}

QString WordListLayout::titleNote() const
{
    return FTitleLine > 0 ? QStringLiteral("Rivi %1 luettiin otsikoksi: %2").arg(FTitleLine).arg(FTitle) : QString();
}

QString WordListLayout::headerNote() const
{
    return FHeaderLine > 0 ? QStringLiteral("Rivi %1 on sarakkeiden otsikkorivi (%2); sitä ei pelata.")
                                 .arg(FHeaderLine)
                                 .arg(FHeaderNames)
                           : QString();
}

QStringList WordListLayout::notes() const
{
    QStringList notes;
    if (FTitleLine > 0)
        notes << titleNote();
    if (FFirstWordLine > 0)
        notes << QStringLiteral("Rivi %1 luettiin sanaksi eikä otsikoksi, koska se on samanlainen kuin "
                                "listan muut sanat.")
                     .arg(FFirstWordLine);
    if (FHeaderLine > 0)
        notes << headerNote();
    return notes;
}

QStringList WordListLayout::changes() const
{
    QStringList changes;
    if (FTitleLine > 0)
        changes << titleNote();
    if (FHeaderLine > 0)
        changes << headerNote();
    return changes;
}
