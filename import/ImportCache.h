#pragma once

#include "WordImport.h"

#include <QString>

class SqliteDatabase;

// Where the game keeps the word database made from a list, and whether the one there is
// still the list's: its name is a hash of the list's path (never the list's own name), and
// it holds a hash of the list's bytes and the report the import gave. The contents decide,
// never the size and time stamp, which an edit can keep (cp -p, touch -r).
class ImportCache
{
public:
    // CONTENTHASH is ContentHash::ofFile(LIST); "" when the list could not be hashed, and
    // then nothing is reused or stored.
    ImportCache(const QString &list, const QString &dataDir, const QString &contentHash);

    QString databasePath() const { return FDatabase; }
    // True, with the stored report, when the database there was made from the list as it is.
    bool load(WordImport::Report &report) const;
    // Writes the stamp and the report into the database being made.
    bool store(SqliteDatabase &db, const WordImport::Report &report) const;

private:
    QString FDatabase;
    QString FStamp;
};
