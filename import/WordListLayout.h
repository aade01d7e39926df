#pragma once

#include "WordListLines.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// How a word list is laid out, guessed from its first lines: the separator (tab, comma,
// semicolon or none for one word a line), whether quotes group a cell, whether the first
// line is a title, and which language each column holds when a header row names them.
class WordListLayout
{
public:
    using Line = WordListLines::Line;

    // Lines with text looked at to guess the layout.
    static constexpr int SampleLines = 20;

    explicit WordListLayout(const QString &fileName);

    // Guesses from the first lines of the list, which are read again as rows.
    void guess(const QList<Line> &sample);

    QChar separator() const { return FSeparator; } // null: one column
    bool oneColumn() const { return FSeparator.isNull(); }
    bool quoting() const { return FQuoting; }

    // The title line is no row.
    bool isTitle(qint64 line) const { return FTitleLine > 0 && line == FTitleLine; }
    bool hasTitle() const { return FTitleLine > 0; }

    // The first record is a header row when its cells name the languages. True when it
    // was, and the columns now follow it.
    bool headerPending() const { return FHeaderPending; }
    bool takeHeader(const QStringList &fields, qint64 line);
    // Language of each column (0 Finnish, 1 Swedish, 2 English, -1 none); empty: in order.
    const QList<int> &positions() const { return FPositions; }

    // What became of the first line: title, header or word.
    QStringList notes() const;
    // Those notes that take a line out of the rows: the title and the header row.
    QStringList changes() const;

private:
    void guessTitle(const QList<Line> &sample);
    QString titleNote() const;
    QString headerNote() const;

    QString FSuffix;
    QChar FSeparator;
    bool FQuoting = false;
    bool FHeaderPending = true;
    QList<int> FPositions;

    qint64 FTitleLine = 0;
    QString FTitle;
    qint64 FFirstWordLine = 0;
    qint64 FHeaderLine = 0;
    QString FHeaderNames;
};
