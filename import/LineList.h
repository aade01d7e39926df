#pragma once

#include <QList>
#include <QString>

// Line numbers for one note of a report: the first few are named, the rest counted.
class LineList
{
public:
    static constexpr int Named = 20;

    void add(qint64 line);
    bool isEmpty() const { return FCount == 0; }
    qint64 count() const { return FCount; }
    // "Rivi 4", "Rivit 4 ja 9", "Rivit 4, 9, 12 ja 30 muuta"
    QString text() const;

private:
    QList<qint64> FLines;
    qint64 FCount = 0;
    qint64 FLast = 0;
};
