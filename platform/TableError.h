#pragma once

#include "KelmosError.h"

// A word table that could not be opened, with what went wrong, so that each caller can
// tell its own reader in its own words.
class TableError : public KelmosError
{
public:
    enum Problem { Missing, Folder, Unreadable, NotDatabase, NoTable, Damaged };

    TableError(Problem problem, const QString &file, const QString &table, const QString &text);

    Problem problem() const { return FProblem; }
    QString file() const { return FFile; }
    QString table() const { return FTable; }
    // What is wrong with the file, in Finnish, without its name: "tiedostoa ei löydy".
    QString finnishReason() const;

private:
    Problem FProblem;
    QString FFile;
    QString FTable;
};
