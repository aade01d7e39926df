/*
 * Wraps one sqlite3_stmt: the constructor prepares it, the bind calls fill its parameters, step()
 * and run() execute it, and the column accessors read the current row. FResult keeps the code of
 * the last prepare or step, so a caller can report it after a failure. A failed prepare leaves
 * FStatement null, which makes step() return Error and columnCount() 0. A move hands the handle
 * over and leaves the source null, and the destructor finalizes whatever handle remains.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // A null connection gives SQLITE_MISUSE without calling SQLite. The tail pointer is dropped,
    // so only the first statement in SQL is prepared.
    FResult = db ? sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &FStatement, nullptr)
                 : SQLITE_MISUSE;
    if (FResult != SQLITE_OK) {
        // sqlite3_finalize accepts a null pointer; nulling the member afterwards keeps isValid()
        // false and the destructor from finalizing twice.
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(FStatement);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : FStatement(std::exchange(other.FStatement, nullptr)), FResult(other.FResult)
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Without this guard a self-move would finalize the statement and then take its own dangling
    // handle.
    if (this != &other) {
        sqlite3_finalize(FStatement);
        FStatement = std::exchange(other.FStatement, nullptr);
        FResult = other.FResult;
    }
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const QString &value)
{
    // A null QString binds as the empty text, not as NULL: cells are never NULL by accident.
    static const char16_t empty = 0;
    const void *data = value.isNull() ? static_cast<const void *>(&empty) : value.utf16();
    // The length is in bytes, two per QChar; SQLITE_TRANSIENT makes SQLite copy the text, so VALUE
    // may change or go away after the call.
    sqlite3_bind_text16(FStatement, index, data, int(value.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(FStatement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    sqlite3_bind_double(FStatement, index, value);
    return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    // Never NULL: an empty array is the empty BLOB.
    static const char empty = 0;
    sqlite3_bind_blob(FStatement, index, value.isEmpty() ? &empty : value.constData(), int(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(FStatement, index);
    return *this;
}

SqliteStatement::Step SqliteStatement::step()
{
    if (!FStatement)
        return Error;
    // Kept on every step, so after Error, resultCode() gives the reason.
    FResult = sqlite3_step(FStatement);
    if (FResult == SQLITE_ROW)
        return Row;
    if (FResult == SQLITE_DONE)
        return Done;
    return Error;
}

bool SqliteStatement::run()
{
    Step result;
    while ((result = step()) == Row) {
    }
    // Resetting lets the statement run again with the same bindings; the result was taken from
    // step() before the reset.
    reset();
    return result == Done;
}

void SqliteStatement::reset()
{
    if (FStatement)
        sqlite3_reset(FStatement);
}

int SqliteStatement::columnCount() const
{
    return FStatement ? sqlite3_column_count(FStatement) : 0;
}

QString SqliteStatement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(FStatement, i));
}

bool SqliteStatement::isNull(int i) const
{
    return sqlite3_column_type(FStatement, i) == SQLITE_NULL;
}

QString SqliteStatement::text(int i) const
{
    // The size is read after the text16 call, so it counts the bytes of the UTF-16 form, halved to
    // characters; a NULL cell gives a null pointer and so a null QString.
    const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(FStatement, i));
    return data ? QString::fromUtf16(data, sqlite3_column_bytes16(FStatement, i) / 2) : QString();
}

QByteArray SqliteStatement::bytes(int i) const
{
    const void *data = sqlite3_column_blob(FStatement, i);
    const int size = sqlite3_column_bytes(FStatement, i);
    // A NULL cell and an empty BLOB both give a null pointer here, so both come back as an empty
    // array.
    return data ? QByteArray(static_cast<const char *>(data), size) : QByteArray();
}

qint64 SqliteStatement::int64(int i) const
{
    return sqlite3_column_int64(FStatement, i);
}

double SqliteStatement::real(int i) const
{
    return sqlite3_column_double(FStatement, i);
}
