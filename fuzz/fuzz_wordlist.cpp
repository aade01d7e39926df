// libFuzzer target: any bytes as a word list, through the reader and the cleaner. Every
// row kept must be typable: trimmed, one space between words, no control or format
// character, no pictograph, at most MaxLength characters.
#include "WordCleaner.h"
#include "WordListReader.h"
#include "WordText.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTypable(const QString &word)
{
    require(WordCleaner::length(word) <= WordCleaner::MaxLength);
    require(word.trimmed() == word);
    require(!word.contains(QStringLiteral("  ")));
    for (const QChar c : word) {
        const QChar::Category category = c.category();
        require(category != QChar::Other_Control && category != QChar::Other_PrivateUse
                && category != QChar::Other_NotAssigned && c.unicode() != 0xFFFD);
        require(category != QChar::Other_Format || c.unicode() == 0x200C || c.unicode() == 0x200D);
        require(!c.isSpace() || c == QLatin1Char(' '));
    }
    require(word.normalized(QString::NormalizationForm_C) == word);
    require(WordText::pictograph(word) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The name decides the title line and the tab-only rule: let the input's size pick one.
    static const char *const names[] = {"lista.txt", "lista.csv", "lista.tsv", "lista"};
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    WordListReader reader(&buffer, QString::fromLatin1(names[size % 4]));
    if (!reader.start())
        return 0;
    WordCleaner cleaner;
    qint64 line = 0;
    while (reader.readNext()) {
        require(reader.lineNumber() > line);
        line = reader.lineNumber();
        if (!reader.problem().isEmpty())
            continue;
        WordCleaner::Cells row = reader.cells();
        if (cleaner.cleanRow(row, line).isEmpty()) {
            for (const QString &word : row)
                checkTypable(word);
        }
    }
    (void)reader.notes();
    (void)cleaner.notes();
    (void)reader.emptyReason();
    return 0;
}
