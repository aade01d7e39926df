#include "WordCleaner.h"

#include "WordText.h"

#include <QHashFunctions>

namespace {

constexpr size_t HashSeed = 0x6b656c6d6f73; // fixed, so a run's hashes do not depend on Qt's seed

// True when the text is already trimmed with single plain spaces inside.
bool spacedWell(const QString &text)
{
    QChar previous(QLatin1Char(' '));
    for (const QChar c : text) {
        if (c.isSpace() && (c != QLatin1Char(' ') || previous == QLatin1Char(' ')))
            return false;
        previous = c;
    }
    return previous != QLatin1Char(' ') || text.isEmpty();
}

// Runs of white space become one space; none is left at either end.
QString collapsed(const QString &text)
{
    if (spacedWell(text))
        return text; // shared, not copied: most cells need nothing
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out += QLatin1Char(' ');
        space = false;
        out += c;
    }
    return out;
}

qsizetype joiners(const QString &text)
{
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.unicode() == 0x200C || c.unicode() == 0x200D;
    return n;
}

bool plainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

// White space first, so that a tab between two words becomes a space before control
// characters go; then again, as a removed character may leave spaces side by side.
QString WordCleaner::cleanCell(const QString &cell)
{
    const QString spaced = collapsed(cell);
    if (plainAscii(spaced))
        return spaced;
    const QString typable = WordText::typable(spaced);
    return typable == spaced ? spaced : collapsed(typable);
}

qsizetype WordCleaner::length(const QString &word)
{
    qsizetype n = 0;
    for (const QChar c : word)
        n += !c.isLowSurrogate();
    return n;
}

QString WordCleaner::cleanRow(Cells &row, qint64 line)
{
    bool empty = true;
    for (QString &cell : row) {
        const qsizetype before = plainAscii(cell) ? 0 : joiners(cell);
        cell = cleanCell(cell);
        empty = empty && cell.isEmpty();
        if (before > 0 && joiners(cell) < before)
            FJoinersRemoved.add(line);
    }
    if (empty)
        return QStringLiteral("rivillä ei ole yhtään sanaa");
    for (const QString &cell : row) {
        const qsizetype n = length(cell);
        if (n > MaxLength) {
            // The beginning of the word, not cut inside a surrogate pair.
            const qsizetype shown = cell.at(19).isHighSurrogate() ? 19 : 20;
            return QStringLiteral("sana ”%1…” on liian pitkä: %2 merkkiä, enintään %3 merkkiä sallitaan")
                .arg(cell.left(shown).trimmed()).arg(n).arg(MaxLength);
        }
    }
    for (const QString &cell : row) {
        if (const char32_t c = WordText::pictograph(cell)) {
            return QStringLiteral("sanassa ”%1” on kuvamerkki tai emoji (U+%2), jota ei voi kirjoittaa näppäimistöllä")
                .arg(cell, QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
        }
    }
    // NUL cannot be in a cleaned cell, so it keeps the cells apart in the joined row.
    FJoined.resize(0);
    FJoined += row[0];
    FJoined += QChar(0);
    FJoined += row[1];
    FJoined += QChar(0);
    FJoined += row[2];
    if (!FSeen.insert(qHashBits(FJoined.constData(), FJoined.size() * sizeof(QChar), HashSeed)))
        return QStringLiteral("sama rivi on listassa jo aiemmin");
    return QString();
}

QStringList WordCleaner::notes() const
{
    QStringList notes;
    if (!FJoinersRemoved.isEmpty())
        notes << QStringLiteral("%1: näkymätön liitosmerkki (ZWJ tai ZWNJ) poistettiin latinalaisten, "
                                "kreikkalaisten tai kyrillisten kirjainten välistä.")
                     .arg(FJoinersRemoved.text());
    return notes;
}
