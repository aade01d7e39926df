#include "WordDbReader.h"

#include "WordText.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

namespace {

const char TableQuery[] = "SELECT * FROM \"kelmos\" ORDER BY rowid";

} // namespace

WordDbReader::WordDbReader(const QString &file)
    : FFile(file)
{
}

WordDbReader::~WordDbReader()
{
    if (FQuery)
        sqlite3_finalize(FQuery);
    if (FDb)
        sqlite3_close(FDb);
}

bool WordDbReader::open()
{
    if (sqlite3_open_v2(QFile::encodeName(FFile).constData(), &FDb, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        return fail(QStringLiteral("SQLite-tietokantaa ei voi avata."));
    sqlite3_stmt *find = nullptr;
    int status = sqlite3_prepare_v2(FDb, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                         "AND name = 'kelmos' COLLATE NOCASE", -1, &find, nullptr);
    const bool found = status == SQLITE_OK && sqlite3_step(find) == SQLITE_ROW
        && sqlite3_column_int(find, 0) > 0;
    const bool readable = status == SQLITE_OK && sqlite3_errcode(FDb) != SQLITE_CORRUPT
        && sqlite3_errcode(FDb) != SQLITE_NOTADB;
    sqlite3_finalize(find);
    if (!readable)
        return fail(QStringLiteral("Tiedosto on vioittunut SQLite-tietokanta, eikä sitä voi lukea."));
    if (!found)
        return fail(QStringLiteral("Tiedosto on SQLite-tietokanta, mutta siinä ei ole sanataulua ”kelmos”."));
    status = sqlite3_prepare_v2(FDb, TableQuery, -1, &FQuery, nullptr);
    if (status != SQLITE_OK)
        return fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea: tietokanta on vioittunut."));
    // Each language choice reads its own column: a table short of one fails in play.
    const int columns = sqlite3_column_count(FQuery);
    if (columns < 3)
        return fail(QStringLiteral("Sanataulussa ”kelmos” on vain %1 %2; tarvitaan kolme (suomi, ruotsi, englanti).")
                        .arg(columns)
                        .arg(columns == 1 ? QStringLiteral("sarake") : QStringLiteral("saraketta")));
    return true;
}

bool WordDbReader::readNext()
{
    if (!FQuery)
        return false;
    const int status = sqlite3_step(FQuery);
    if (status != SQLITE_ROW) {
        if (status != SQLITE_DONE)
            fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea rivin %1 jälkeen: tietokanta on vioittunut.")
                     .arg(FRow));
        return false;
    }
    ++FRow;
    const int columns = sqlite3_column_count(FQuery);
    for (int i = 0; i < 3; ++i) {
        FCells[i].clear();
        if (i >= columns || sqlite3_column_type(FQuery, i) == SQLITE_NULL)
            continue;
        // The raw bytes, whatever the column's type, so that invalid UTF-8 shows as such.
        const void *bytes = sqlite3_column_blob(FQuery, i);
        const int size = sqlite3_column_bytes(FQuery, i);
        FCells[i] = WordText::decodeCell(QByteArray(static_cast<const char *>(bytes), size));
    }
    return true;
}

qint64 WordDbReader::count() const
{
    if (!FDb)
        return -1;
    sqlite3_stmt *query = nullptr;
    qint64 rows = -1;
    if (sqlite3_prepare_v2(FDb, "SELECT count(*) FROM \"kelmos\"", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW)
        rows = sqlite3_column_int64(query, 0);
    sqlite3_finalize(query);
    return rows;
}

bool WordDbReader::fail(const QString &what)
{
    if (FError.isEmpty())
        FError = what;
    if (FQuery)
        sqlite3_finalize(FQuery);
    FQuery = nullptr;
    return false;
}
