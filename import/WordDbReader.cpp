#include "WordDbReader.h"

#include "SqliteReason.h"
#include "WordText.h"

WordDbReader::WordDbReader(const QString &file)
    : FFile(file)
{
}

bool WordDbReader::open()
{
    if (!FDb.open(FFile, SqliteDatabase::ReadOnly))
        return fail(QStringLiteral("SQLite-tietokantaa ei voi avata: %1.").arg(FDb.errorText()));
    switch (FDb.findTable(tableName(), FTable)) {
    case SqliteDatabase::Table::Missing:
        return fail(QStringLiteral("Tiedosto on SQLite-tietokanta, mutta siinä ei ole sanataulua ”kelmos”."));
    case SqliteDatabase::Table::Unreadable:
        if (SqliteReason::isDamaged(FDb.resultCode()))
            return fail(QStringLiteral("Tiedosto on vioittunut SQLite-tietokanta, eikä sitä voi lukea."));
        return fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea: %1.").arg(FDb.errorText()));
    case SqliteDatabase::Table::Readable:
        break;
    }
    // Each language choice reads its own column: a table short of one fails in play.
    const qsizetype columns = FTable.columns.size();
    if (columns < 3)
        return fail(QStringLiteral("Sanataulussa ”kelmos” on vain %1 %2; tarvitaan kolme (suomi, ruotsi, englanti).")
                        .arg(columns)
                        .arg(columns == 1 ? QStringLiteral("sarake") : QStringLiteral("saraketta")));
    FQuery = FDb.prepare(FTable.selectCells);
    if (!FQuery.isValid())
        return fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea: %1.").arg(FDb.errorText()));
    return true;
}

bool WordDbReader::readNext()
{
    if (!FQuery.isValid())
        return false;
    switch (FQuery.step()) {
    case SqliteStatement::Done:
        return false;
    case SqliteStatement::Error:
        fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea rivin %1 jälkeen: %2.")
                 .arg(FRow)
                 .arg(SqliteReason::finnish(FQuery.resultCode())));
        return false;
    case SqliteStatement::Row:
        break;
    }
    ++FRow;
    // The stored bytes, whatever the column's type, so that invalid UTF-8 shows as such.
    for (int i = 0; i < 3; ++i)
        FCells[i] = FQuery.isNull(i) ? QString() : WordText::decodeCell(FQuery.bytes(i));
    return true;
}

qint64 WordDbReader::count()
{
    if (FTable.name.isEmpty())
        return -1;
    QString quoted = FTable.name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    SqliteStatement query = FDb.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted));
    return query.step() == SqliteStatement::Row ? query.int64(0) : -1;
}

bool WordDbReader::fail(const QString &what)
{
    if (FError.isEmpty())
        FError = what;
    FQuery = SqliteStatement();
    return false;
}
