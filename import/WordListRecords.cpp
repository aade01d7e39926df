#include "WordListRecords.h"

WordListRecords::WordListRecords(WordListLines &lines, WordListLayout &layout)
    : FLines(lines)
    , FLayout(layout)
{
}

// A blank line holds nothing but white space; a separator is not white space.
bool WordListRecords::isBlank(const QString &text) const
{
    for (const QChar c : text) {
        if (!c.isSpace() || c == FLayout.separator())
            return false;
    }
    return true;
}

bool WordListRecords::next()
{
    FProblem.clear();
    Line line;
    while (FLines.next(line)) {
        FLineNumber = line.number;
        if (line.tooLong) {
            FSawText = true;
            FProblem = QStringLiteral("rivi on liian pitkä (yli %1 tavua)").arg(WordListLines::MaxLineBytes);
            return true;
        }
        if (isBlank(line.text))
            continue;
        FSawText = true;
        if (line.text.startsWith(QLatin1Char('#'))) {
            ++FComments;
            continue;
        }
        if (FLayout.isTitle(line.number))
            continue;
        QStringList fields;
        if (!splitRecord(line, fields)) {
            FProblem = QStringLiteral("lainausmerkki jää sulkematta, joten riviä ei voi lukea");
            return true;
        }
        if (FLayout.headerPending() && FLayout.takeHeader(fields, line.number))
            continue;
        assignCells(fields);
        ++FRowsRead;
        return true;
    }
    return false;
}

QStringList WordListRecords::fieldsOf(const QString &text, QChar separator, bool quoting)
{
    if (!quoting)
        return separator.isNull() ? QStringList{text} : text.split(separator);
    QStringList fields;
    QString field;
    if (splitQuoted(text, separator, false, field, fields))
        return QStringList();
    fields << field;
    return fields;
}

// CSV fields as RFC 4180 quotes them: a quoted field may hold the separator, a doubled
// quote and line breaks. An unclosed quote gives the lines after the first back, so that
// one stray quote costs one line, not the rest of the list.
bool WordListRecords::splitRecord(const Line &first, QStringList &fields)
{
    if (!FLayout.quoting()) {
        fields = fieldsOf(first.text, FLayout.separator(), false);
        return true;
    }
    QList<Line> extra;
    const QString *text = &first.text;
    qsizetype total = text->size();
    QString field;
    bool inQuotes = false;
    for (;;) {
        inQuotes = splitQuoted(*text, FLayout.separator(), inQuotes, field, fields);
        if (!inQuotes)
            break;
        Line next;
        const bool more = extra.size() < MaxRecordLines && total <= MaxRecordChars && FLines.next(next);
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
            FLines.giveBack(std::move(*it));
        return false;
    }
    fields << field;
    return true;
}

// One line of a quoted record, continuing FIELD; gives whether a quote is still open.
bool WordListRecords::splitQuoted(const QString &text, QChar separator, bool inQuotes, QString &field,
                                  QStringList &fields)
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
        } else if (c == separator && !separator.isNull()) {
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

void WordListRecords::assignCells(const QStringList &fields)
{
    FCells = Cells();
    if (FLayout.oneColumn()) {
        // A word of a one-language list plays whichever language is chosen.
        const QString word = fields.value(0);
        FCells = {word, word, word};
        return;
    }
    const QList<int> &positions = FLayout.positions();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int position = positions.isEmpty() ? (i < 3 ? int(i) : -1)
                                                 : (i < positions.size() ? positions.at(i) : -1);
        if (position >= 0)
            FCells[position] = fields.at(i);
        else if (FIgnoredColumnsLine == 0 && !fields.at(i).trimmed().isEmpty())
            FIgnoredColumnsLine = FLineNumber;
    }
}

QStringList WordListRecords::notes() const
{
    QStringList notes;
    if (FLayout.oneColumn() && FRowsRead > 0)
        notes << QStringLiteral("Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.");
    if (FIgnoredColumnsLine > 0)
        notes << ignoredColumnsNote();
    if (FComments == 1)
        notes << QStringLiteral("Yksi kommenttirivi (#) ohitettiin.");
    else if (FComments > 1)
        notes << QStringLiteral("%1 kommenttiriviä (#) ohitettiin.").arg(FComments);
    return notes;
}

QStringList WordListRecords::changes() const
{
    return FIgnoredColumnsLine > 0 ? QStringList{ignoredColumnsNote()} : QStringList();
}

QString WordListRecords::ignoredColumnsNote() const
{
    return QStringLiteral("Rivillä %1 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, "
                          "englanti); ylimääräiset sarakkeet jätettiin huomiotta.")
        .arg(FIgnoredColumnsLine);
}
