#include "WordText.h"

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

} // namespace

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
    return kept.normalized(QString::NormalizationForm_C);
}

bool WordText::isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

QString WordText::decodeCell(const QByteArray &bytes)
{
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}
