#include "WordText.h"

#include <QList>
#include <QStringDecoder>

namespace {

bool untypable(char32_t c)
{
    if (c == 0x200C || c == 0x200D)
        return false;
    // The replacement character only marks text that was decoded wrongly.
    if (c == 0xFFFD)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

bool joiner(char32_t c)
{
    return c == 0x200C || c == 0x200D;
}

bool mark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

bool joinlessLetter(char32_t c)
{
    if (!QChar::isLetter(c))
        return false;
    const QChar::Script script = QChar::script(c);
    return script == QChar::Script_Latin || script == QChar::Script_Greek || script == QChar::Script_Cyrillic;
}

// Joiners between two letters of a script that does not use them; a letter's accents
// belong to it.
QString withoutIdleJoiners(const QString &word)
{
    const QList<uint> text = word.toUcs4();
    QList<uint> kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (joiner(text.at(i))) {
            qsizetype before = i - 1;
            while (before >= 0 && (joiner(text.at(before)) || mark(text.at(before))))
                --before;
            qsizetype after = i + 1;
            while (after < text.size() && joiner(text.at(after)))
                ++after;
            if (before >= 0 && after < text.size() && joinlessLetter(text.at(before))
                && joinlessLetter(text.at(after)))
                continue;
        }
        kept.append(text.at(i));
    }
    return kept.size() == text.size() ? word : QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

bool pictographic(char32_t c)
{
    if (c < 0x100) // most letters of most lists, without a table look-up
        return c == 0xA6 || c == 0xA9 || c == 0xAE || c == 0xB0;
    return QChar::category(c) == QChar::Symbol_Other || (c >= 0x1F000 && c <= 0x1FAFF)
        || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F || c == 0x20E3;
}

} // namespace

char32_t WordText::pictograph(const QString &word)
{
    for (qsizetype i = 0; i < word.size(); ++i) {
        char32_t c = word.at(i).unicode();
        if (word.at(i).isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(word.at(i), word.at(i + 1));
            ++i;
        }
        if (pictographic(c))
            return c;
    }
    return 0;
}

QString WordText::typable(const QString &word)
{
    QString kept;
    kept.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (c.isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate()) {
            if (!untypable(QChar::surrogateToUcs4(c, word.at(i + 1))))
                kept.append(word.mid(i, 2));
            ++i;
        } else if (!c.isSurrogate() && !untypable(c.unicode())) {
            kept.append(c);
        }
    }
    if (kept.contains(QChar(0x200C)) || kept.contains(QChar(0x200D)))
        kept = withoutIdleJoiners(kept);
    return kept.normalized(QString::NormalizationForm_C);
}

bool WordText::isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

QString WordText::decodeCell(const QByteArray &bytes, bool *latin1)
{
    const bool utf8 = isValidUtf8(bytes);
    if (latin1)
        *latin1 = !utf8;
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}
