#include "SqliteDatabase.h"

#include "SqliteReason.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

QString quoted(QString identifier)
{
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

} // namespace

SqliteDatabase::~SqliteDatabase()
{
    if (FDb)
        sqlite3_close_v2(FDb);
}

bool SqliteDatabase::open(const QString &file, Mode mode)
{
    close();
    FResult = SQLITE_OK;
    // An absolute path can never be taken for a URI or for SQLite's in-memory name.
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int status = sqlite3_open_v2(path.constData(), &FDb, flags, nullptr);
    if (status != SQLITE_OK) {
        if (FDb)
            sqlite3_close_v2(FDb);
        FDb = nullptr;
        return fail(status);
    }
    sqlite3_extended_result_codes(FDb, 1);
    if (mode == ReadOnly) {
        // A file from outside may carry a schema written to attack its reader: its views
        // and triggers get no unsafe function, and nothing may write around SQLite's checks.
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_exec(FDb, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    } else {
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }
    return true;
}

bool SqliteDatabase::close()
{
    if (!FDb)
        return true;
    const int status = sqlite3_close(FDb);
    if (status != SQLITE_OK) {
        // Statements still open: let SQLite finish once they are gone, and say it failed.
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        return fail(status);
    }
    FDb = nullptr;
    return true;
}

void SqliteDatabase::setBusyTimeout(int ms)
{
    if (FDb)
        sqlite3_busy_timeout(FDb, ms);
}

SqliteStatement SqliteDatabase::prepare(const QString &sql)
{
    SqliteStatement statement(FDb, sql);
    if (!statement.isValid())
        fail(statement.resultCode());
    return statement;
}

bool SqliteDatabase::exec(const QString &sql)
{
    if (!FDb)
        return fail(SQLITE_MISUSE);
    const int status = sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    return status == SQLITE_OK || fail(status);
}

SqliteDatabase::Table::Found SqliteDatabase::findTable(const QString &name, Table &table)
{
    SqliteStatement find = prepare(QStringLiteral(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
        "AND name = ?1 COLLATE NOCASE"));
    if (!find.isValid())
        return Table::Unreadable;
    find.bind(1, name);
    const SqliteStatement::Step found = find.step();
    if (found == SqliteStatement::Error) {
        fail(find.resultCode());
        return Table::Unreadable;
    }
    if (found == SqliteStatement::Done)
        return Table::Missing;
    table.name = find.text(0);
    const bool isView = find.text(1) == QLatin1String("view");

    SqliteStatement shape = prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table.name)));
    if (!shape.isValid())
        return Table::Unreadable;
    table.columns.clear();
    QStringList cells;
    for (int i = 0; i < shape.columnCount(); ++i) {
        table.columns << shape.columnName(i);
        // The stored bytes: SQLite's own text conversion would hide bytes that are not UTF-8.
        cells << QStringLiteral("CAST(%1 AS BLOB)").arg(quoted(shape.columnName(i)));
    }
    table.selectCells = QStringLiteral("SELECT %1 FROM %2%3")
                            .arg(cells.join(QLatin1String(", ")), quoted(table.name),
                                 orderFor(table.name, isView));
    SqliteStatement check = prepare(table.selectCells);
    return check.isValid() ? Table::Readable : Table::Unreadable;
}

QString SqliteDatabase::orderFor(const QString &name, bool isView)
{
    // A view gives the order of its own query, the same at every reading of one file.
    if (isView)
        return QString();
    // An ordinary table in the order its rows were stored.
    if (SqliteStatement(FDb, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoted(name))).isValid())
        return QStringLiteral(" ORDER BY rowid");
    // A table without rowid is kept in its primary key's order.
    SqliteStatement key(FDb, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"));
    key.bind(1, name);
    QStringList columns;
    while (key.step() == SqliteStatement::Row)
        columns << quoted(key.text(0));
    return columns.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + columns.join(QLatin1String(", "));
}

qint64 SqliteDatabase::lastInsertRowId() const
{
    return FDb ? sqlite3_last_insert_rowid(FDb) : 0;
}

QString SqliteDatabase::errorText() const
{
    return SqliteReason::finnish(FResult);
}

bool SqliteDatabase::fail(int resultCode)
{
    FResult = resultCode;
    return false;
}
