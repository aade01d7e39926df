#include "Table.h"

#include "KelmosError.h"
#include "TableError.h"
#include "WordText.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

QString quotedIdentifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool looksLikeSqlite(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // let SQLite report why it cannot be read
    if (f.size() == 0)
        return true; // an empty file is an empty database
    static const QByteArray magic("SQLite format 3\0", 16);
    return f.read(magic.size()) == magic;
}

// What a player can type of a stored cell; NULL is the empty word.
QString cellText(const QVariant &cell)
{
    if (cell.isNull())
        return QString();
    return WordText::typable(WordText::decodeCell(cell.toByteArray()));
}

} // namespace

Table::Table(QObject *owner)
    : QObject(owner)
{
    static std::atomic<int> counter{0};
    FConnection = QStringLiteral("kelmos-table-%1").arg(++counter);
}

Table::~Table()
{
    close();
}

void Table::setSource(const QString &file, const QString &tableName)
{
    if (file == FFile && tableName == FTableName)
        return;
    if (isActive())
        throw KelmosError(tr("Cannot change the word table \"%1\" of %2 while it is open")
                              .arg(FTableName, FFile));
    FFile = file;
    FTableName = tableName;
}

void Table::setActive(bool active)
{
    if (active == isActive())
        return;
    if (active)
        open();
    else
        close();
}

void Table::open()
{
    const QFileInfo info(FFile);
    if (!info.exists())
        throw TableError(TableError::Missing, FFile, FTableName,
                         tr("Cannot open the word table \"%1\": the database file %2 does not exist")
                             .arg(FTableName, FFile));
    if (!info.isFile())
        throw TableError(TableError::Folder, FFile, FTableName,
                         tr("Cannot open the word table \"%1\": %2 is a folder, not a database file")
                             .arg(FTableName, FFile));
    if (!info.isReadable())
        throw TableError(TableError::Unreadable, FFile, FTableName,
                         tr("Cannot open the word table \"%1\": %2 cannot be read")
                             .arg(FTableName, FFile));
    if (!looksLikeSqlite(FFile))
        throw TableError(TableError::NotDatabase, FFile, FTableName,
                         tr("Cannot open the word table \"%1\": %2 is not an SQLite database")
                             .arg(FTableName, FFile));

    QString failure;
    TableError::Problem problem = TableError::Damaged;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        db.setDatabaseName(FFile);
        // Read-only: the game never writes, and opening must not create a missing file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            failure = db.lastError().text();
        else if (!hasTable(db, FTableName, failure))
            problem = failure.isEmpty() ? TableError::NoTable : TableError::Damaged;
        else
            FQuery = selectCells(db, failure);
    }
    if (!FQuery) {
        QSqlDatabase::removeDatabase(FConnection);
        if (problem == TableError::NoTable)
            failure = tr("no such table: %1").arg(FTableName);
        throw TableError(problem, FFile, FTableName,
                         tr("Cannot open the word table \"%1\" in %2: %3").arg(FTableName, FFile, failure));
    }
    FColumns = FQuery->record().count();
    FRow.clear();
    FEof = false;
    try {
        FEmpty = !fetch();
    } catch (const KelmosError &) {
        close();
        throw;
    }
}

bool Table::hasTable(const QSqlDatabase &db, const QString &name, QString &failure)
{
    // SQLite matches table names without regard to ASCII case.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                                      "AND name = ? COLLATE NOCASE"))) {
        failure = query.lastError().databaseText();
        return false;
    }
    query.addBindValue(name);
    if (!query.exec()) {
        failure = query.lastError().databaseText();
        return false;
    }
    return query.next();
}

std::unique_ptr<QSqlQuery> Table::selectCells(const QSqlDatabase &db, QString &failure)
{
    const QString table = quotedIdentifier(FTableName);
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table))) {
        failure = names.lastError().databaseText();
        return nullptr;
    }
    // Each cell as its stored bytes: SQLite's own text conversion would turn bytes that
    // are not UTF-8 into replacement characters before we could read them as Latin-1.
    QStringList cells;
    const QSqlRecord record = names.record();
    for (int i = 0; i < record.count(); ++i)
        cells << QStringLiteral("CAST(%1 AS BLOB)").arg(quotedIdentifier(record.fieldName(i)));
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(cells.join(QLatin1String(", ")), table))
        || !query->exec()) {
        failure = query->lastError().databaseText();
        return nullptr;
    }
    return query;
}

void Table::close()
{
    if (!FQuery)
        return;
    FQuery.reset();
    FRow.clear();
    FColumns = 0;
    QSqlDatabase::database(FConnection, false).close();
    QSqlDatabase::removeDatabase(FConnection);
}

void Table::requireOpen() const
{
    if (!isActive())
        throw KelmosError(tr("The word table \"%1\" is closed").arg(FTableName));
}

bool Table::fetch()
{
    if (!FQuery->next()) {
        if (FQuery->lastError().isValid())
            throw TableError(TableError::Damaged, FFile, FTableName,
                             tr("Cannot read the word table \"%1\" in %2: %3")
                                 .arg(FTableName, FFile, FQuery->lastError().databaseText()));
        return false;
    }
    FRow.clear();
    for (int i = 0; i < FColumns; ++i)
        FRow.append(cellText(FQuery->value(i)));
    return true;
}

void Table::first()
{
    requireOpen();
    FRow.clear();
    if (!FQuery->exec())
        throw KelmosError(tr("Cannot read the word table \"%1\" in %2: %3")
                              .arg(FTableName, FFile, FQuery->lastError().databaseText()));
    FEof = !fetch();
}

void Table::next()
{
    requireOpen();
    // Past the last row the cursor keeps the row it had.
    if (!FEof && !fetch())
        FEof = true;
}

QString Table::field(int i) const
{
    if (i < 0 || i >= FColumns)
        throw KelmosError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return i < FRow.size() ? FRow.at(i) : QString();
}
