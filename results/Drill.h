#pragma once

#include <QString>

class ResultsStore;

// The drill of missed words: the words due for review written as a word database named
// "Kertaus" in the data folder, which the game then opens as the player's own list.
class Drill
{
public:
    static constexpr int MinWords = 10;
    static const char *const ListName;

    // Writes the due words into FOLDER; gives the file, or "" with WHY set in Finnish.
    static QString write(ResultsStore &store, const QString &folder, QString *why);
};
