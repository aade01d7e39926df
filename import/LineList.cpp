/*
 * Collects the line numbers of one report note, skipping a line named twice in a row, and names up
 * to Named of them in Finnish text while counting the rest.
 */
#include "LineList.h"

#include <QStringList>

void LineList::add(qint64 line)
{
    if (FCount > 0 && FLast == line)
        return; // one line, however many times it is named
    FLast = line;
    if (FLines.size() < Named)
        FLines.append(line);
    ++FCount;
}

QString LineList::text() const
{
    QStringList numbers;
    for (qint64 n : FLines)
        numbers << QString::number(n);
    if (FCount == 1)
        return QStringLiteral("Rivi %1").arg(numbers.first());
    // With 25 different lines added, 20 are named and 5 are counted as more.
    const qint64 more = FCount - FLines.size();
    if (more > 0)
        return QStringLiteral("Rivit %1 ja %2 muuta").arg(numbers.join(QStringLiteral(", "))).arg(more);
    const QString last = numbers.takeLast();
    return QStringLiteral("Rivit %1 ja %2").arg(numbers.join(QStringLiteral(", ")), last);
}
