/*
 * Opens an SQLite word database read-only, finds the table kelmos and steps through its first
 * three columns one row at a time, decoding each cell as UTF-8 or Latin-1. open() must succeed
 * before readNext(). fail() keeps the first error and drops the query, so every later readNext()
 * gives false. A row cap equal to the file's byte count and a step budget extended with each row
 * bound a view that never ends or never gives a row.
 */
#include "WordDbReader.h"

#include "LocalPath.h"
#include "SqliteReason.h"
#include "WordText.h"

#include <QFileInfo>

#include <sqlite3.h>

WordDbReader::WordDbReader(const QString &file)
    : FFile(file)
{
}

void WordDbReader::setStop(std::function<bool()> stop)
{
    FDb.setStop(std::move(stop));
}

bool WordDbReader::open()
{
    const QByteArray path = LocalPath::toBytes(QFileInfo(FFile).absoluteFilePath());
    if (!FDb.openLocal(path, SqliteDatabase::ReadOnly)) {
        // A stop asked for through setStop is not an error: errorString() stays empty.
        if (FDb.stopped())
            return false;
        return fail(QStringLiteral("SQLite-tietokantaa ei voi avata: %1.").arg(FDb.errorText()));
    }
    // A stored row takes several bytes of its file: more rows than bytes come only from
    // a view that goes on and on.
    FMaxRows = SqliteDatabase::storedBytes(path);
    FDb.setStepBudget(MaxSteps);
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
    // A table with two columns gives "vain 2 saraketta", one with a single column the singular
    // "sarake".
    if (columns < 3)
        return fail(QStringLiteral("Sanataulussa ”kelmos” on vain %1 %2; tarvitaan kolme (suomi, ruotsi, englanti).")
                        .arg(columns)
                        .arg(columns == 1 ? QStringLiteral("sarake") : QStringLiteral("saraketta")));
    // The three language columns alone: what lies beside them is never read. The stored
    // bytes, whatever the column's type, so that invalid UTF-8 shows as such.
    FQuery = FDb.prepare(FTable.select(3));
    if (!FQuery.isValid())
        return fail(QStringLiteral("Sanataulua ”kelmos” ei voi lukea: %1.").arg(FDb.errorText()));
    return true;
}

bool WordDbReader::readNext()
{
    if (!FQuery.isValid())
        return false;
    // A zero FMaxRows puts no cap on the rows; a 4096-byte file stops after its 4096th row.
    if (FRow >= FMaxRows && FMaxRows > 0) {
        fail(QStringLiteral("Sanataulu ”kelmos” antaa enemmän rivejä kuin tiedostossa on tavuja: se on näkymä, "
                            "jonka rivit eivät lopu. Listaa ei lueta."));
        return false;
    }
    switch (FQuery.step()) {
    case SqliteStatement::Done:
        return false;
    case SqliteStatement::Error:
        // A stop leaves no error text; either way the query is dropped so later calls end at once.
        if (!FDb.stopped())
            fail(stepFailure(FQuery.resultCode()));
        FQuery = SqliteStatement();
        return false;
    case SqliteStatement::Row:
        break;
    }
    ++FRow;
    // Each row given buys StepsPerRow more steps, so a long table is not cut off by the starting
    // budget.
    FDb.extendStepBudget(StepsPerRow);
    for (int i = 0; i < 3; ++i) {
        if (FQuery.isNull(i)) {
            FCells[i].clear();
            continue;
        }
        bool latin1 = false;
        FCells[i] = WordText::decodeCell(FQuery.bytes(i), &latin1);
        if (latin1)
            FLatin1.add(FRow);
    }
    return true;
}

QString WordDbReader::stepFailure(int resultCode) const
{
    // Only the primary code is compared; an extended code keeps it in its low byte.
    switch (resultCode & 0xff) {
    // FRow + 1, as the failing row was never counted: FRow rises only once a row is given.
    case SQLITE_TOOBIG:
        return QStringLiteral("Sanataulun ”kelmos” rivillä %1 on tieto, joka on pidempi kuin yksikään sana "
                              "(yli %2 tavua). Listaa ei lueta.")
            .arg(FRow + 1)
            .arg(SqliteDatabase::MaxValueBytes);
    case SQLITE_INTERRUPT:
        // An interrupt is blamed on the budget only when the budget was spent; otherwise the
        // general message follows.
        if (FDb.budgetSpent())
            return QStringLiteral("Sanataulun ”kelmos” lukeminen lopetettiin rivin %1 jälkeen: se vaati enemmän "
                                  "laskentaa kuin yksikään sanalista. Listaa ei lueta.")
                .arg(FRow);
        break;
    default:
        break;
    }
    return QStringLiteral("Sanataulua ”kelmos” ei voi lukea rivin %1 jälkeen: %2.")
        .arg(FRow)
        .arg(SqliteReason::finnish(resultCode));
}

qint64 WordDbReader::count()
{
    // A view's rows are known only by reading them.
    if (FTable.name.isEmpty() || FTable.order.isEmpty())
        return -1;
    SqliteStatement query = FDb.prepare(
        QStringLiteral("SELECT count(*) FROM %1").arg(SqliteDatabase::quoteIdentifier(FTable.name)));
    return query.step() == SqliteStatement::Row ? query.int64(0) : -1;
}

QStringList WordDbReader::notes() const
{
    if (FLatin1.isEmpty())
        return QStringList();
    return {QStringLiteral("%1: ei UTF-8-tekstiä, luettiin Latin-1-merkistönä.").arg(FLatin1.text())};
}

bool WordDbReader::fail(const QString &what)
{
    // Only the first error is kept, so a later consequence does not hide its cause.
    if (FError.isEmpty())
        FError = what;
    FQuery = SqliteStatement();
    return false;
}
