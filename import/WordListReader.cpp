#include "WordListReader.h"

namespace {

constexpr qint64 MaxReserve = 2000000; // rows the estimate may promise at most
constexpr int MaxSampleLines = 1000;   // blank lines and comments included

} // namespace

WordListReader::WordListReader(QIODevice *device, const QString &fileName)
    : FLines(device)
    , FLayout(fileName)
    , FRecords(FLines, FLayout)
{
}

bool WordListReader::start()
{
    if (!FLines.start())
        return false;
    QList<WordListLines::Line> sample;
    int withText = 0;
    qsizetype chars = 0;
    WordListLines::Line line;
    while (withText < WordListLayout::SampleLines && sample.size() < MaxSampleLines
           && chars < WordListLines::Chunk && FLines.next(line)) {
        withText += !line.tooLong && !line.text.trimmed().isEmpty();
        chars += line.text.size();
        sample.append(line);
    }
    const qint64 consumed = FLines.bytesRead();
    if (!sample.isEmpty() && consumed > 0)
        FEstimatedRows = qMin(MaxReserve, FLines.deviceSize() * qint64(sample.size()) / consumed);
    for (auto it = sample.crbegin(); it != sample.crend(); ++it)
        FLines.giveBack(*it);
    FLayout.guess(sample);
    return true;
}

QString WordListReader::emptyReason() const
{
    if (!FRecords.sawText())
        return QStringLiteral("Tiedostossa on vain tyhjiä rivejä.");
    if (FLayout.hasTitle())
        return QStringLiteral("Tiedostossa on vain otsikkorivi, ei yhtään sanaa.");
    return QStringLiteral("Tiedostossa ei ole yhtään sanariviä.");
}

QStringList WordListReader::notes() const
{
    return FLayout.notes() + FRecords.notes() + FLines.notes();
}

QStringList WordListReader::changes() const
{
    return FLayout.changes() + FRecords.changes() + FLines.notes();
}
