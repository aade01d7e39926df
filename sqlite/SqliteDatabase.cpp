#include "SqliteDatabase.h"

#include "SqliteReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char FileHeader[] = "SQLite format 3"; // and its NUL

// SQLite's virtual machine steps between two calls of the progress handler.
constexpr int ProgressSteps = 1000;

// A file name as a URI path: every byte but the unreserved ones percent-encoded.
QByteArray uriPath(const QByteArray &path)
{
    return path.toPercentEncoding("/");
}

// Size of FILE, 0 when it does not exist.
qint64 sizeOf(const QByteArray &file)
{
    struct stat info;
    return ::stat(file.constData(), &info) == 0 ? qint64(info.st_size) : 0;
}

} // namespace

qint64 SqliteDatabase::storedBytes(const QByteArray &path)
{
    return sizeOf(path) + sizeOf(path + "-wal") + sizeOf(path + "-journal");
}

bool SqliteDatabase::hasFileHeader(QByteArrayView bytes)
{
    return bytes.size() >= FileHeaderSize
        && bytes.first(FileHeaderSize) == QByteArrayView(FileHeader, FileHeaderSize);
}

QString SqliteDatabase::quoteIdentifier(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))
        + QLatin1Char('"');
}

SqliteDatabase::SqliteDatabase() = default;

SqliteDatabase::~SqliteDatabase()
{
    if (FDb)
        sqlite3_close_v2(FDb);
}

bool SqliteDatabase::open(const QString &file, Mode mode)
{
    return openLocal(QFile::encodeName(QFileInfo(file).absoluteFilePath()), mode);
}

bool SqliteDatabase::openLocal(const QByteArray &file, Mode mode)
{
    // SQLite counts every allocation under a process-wide lock for statistics nobody here
    // reads; with the import on a thread of its own that lock costs a tenth of its time.
    // Said once, before SQLite first starts.
    static const bool noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(noStatistics);
    close();
    FResult = SQLITE_OK;
    // An absolute path can never be taken for a URI or for SQLite's in-memory name.
    const QByteArray path = file.startsWith('/') ? file : QFile::encodeName(QDir::currentPath()) + '/' + file;
    int flags = SQLITE_OPEN_NOMUTEX;
    int status = SQLITE_OK;
    switch (mode) {
    case ReadOnly:
        // A journal or log beside the file holds what the file alone does not say; to read
        // it SQLite would write beside it (the -shm index, a rollback), so a copy is read.
        if (sizeOf(path + "-wal") > 0 || sizeOf(path + "-journal") > 0) {
            const QByteArray copy = makePrivateCopy(path);
            if (copy.isEmpty())
                return false;
            // The copy may be written (a log replayed, a journal rolled back), its statements may not.
            status = sqlite3_open_v2(copy.constData(), &FDb, flags | SQLITE_OPEN_READWRITE, nullptr);
            break;
        }
        // Alone, the file is read as it lies: immutable takes no lock and makes no file.
        status = sqlite3_open_v2(QByteArray("file:" + uriPath(path) + "?immutable=1").constData(), &FDb,
                                 flags | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        break;
    case ReadWrite:
        status = sqlite3_open_v2(path.constData(), &FDb, flags | SQLITE_OPEN_READWRITE, nullptr);
        break;
    case Create:
        status = sqlite3_open_v2(path.constData(), &FDb, flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        break;
    }
    if (status != SQLITE_OK) {
        if (FDb)
            sqlite3_close_v2(FDb);
        FDb = nullptr;
        FCopy.reset();
        return fail(status);
    }
    setUp(mode);
    if (FCopy)
        sqlite3_exec(FDb, "PRAGMA query_only=ON", nullptr, nullptr, nullptr);
    return true;
}

// The file with its -wal or -journal, copied into a folder of the connection's own, which
// goes when the connection closes; the copy's path, or "" when it could not be made.
QByteArray SqliteDatabase::makePrivateCopy(const QByteArray &path)
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        fail(SQLITE_CANTOPEN);
        return QByteArray();
    }
    const QByteArray copy = QFile::encodeName(dir->filePath(QStringLiteral("lista.db")));
    if (!copyFile(path, copy))
        return QByteArray();
    for (const char *suffix : {"-wal", "-journal"}) {
        if (sizeOf(path + suffix) > 0 && !copyFile(path + suffix, copy + suffix))
            return QByteArray();
    }
    FCopy = std::move(dir);
    return copy;
}

bool SqliteDatabase::copyFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(SQLITE_CANTOPEN);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return fail(SQLITE_CANTOPEN);
    }
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    int status = SQLITE_OK;
    for (;;) {
        if (FStop && FStop()) {
            FStopped = true;
            status = SQLITE_INTERRUPT;
            break;
        }
        const ssize_t got = ::read(in, chunk.data(), size_t(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            status = got == 0 ? SQLITE_OK : SQLITE_IOERR_READ;
            break;
        }
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(out, chunk.constData() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            done += put;
        }
        if (done < got) {
            status = errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
            break;
        }
    }
    ::close(in);
    if (::close(out) != 0 && status == SQLITE_OK)
        status = SQLITE_IOERR_WRITE;
    return status == SQLITE_OK || fail(status);
}

void SqliteDatabase::setUp(Mode mode)
{
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_progress_handler(FDb, ProgressSteps, &SqliteDatabase::onProgress, this);
    if (mode != ReadOnly)
        return;
    // A file from outside may carry a schema written to attack its reader: its views
    // and triggers get no unsafe function, nothing may write around SQLite's checks, and
    // no value may grow past what a word could need.
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_limit(FDb, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    sqlite3_exec(FDb, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
}

int SqliteDatabase::onProgress(void *self)
{
    auto *db = static_cast<SqliteDatabase *>(self);
    db->FSteps += ProgressSteps;
    if (db->FBudget > 0 && db->FSteps > db->FBudget) {
        db->FBudgetSpent = true;
        return 1;
    }
    if (db->FStop && db->FStop()) {
        db->FStopped = true;
        return 1;
    }
    return 0;
}

void SqliteDatabase::setStepBudget(qint64 steps)
{
    FBudget = steps;
    FSteps = 0;
    FBudgetSpent = false;
}

void SqliteDatabase::setStop(std::function<bool()> stop)
{
    FStop = std::move(stop);
    FStopped = false;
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
        FCopy.reset();
        return fail(status);
    }
    FDb = nullptr;
    FCopy.reset();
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

    SqliteStatement shape = prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(table.name)));
    if (!shape.isValid())
        return Table::Unreadable;
    table.columns.clear();
    for (int i = 0; i < shape.columnCount(); ++i)
        table.columns << shape.columnName(i);
    table.order = orderFor(table.name, isView);
    table.selectCells = table.select(table.columns.size());
    SqliteStatement check = prepare(table.selectCells);
    return check.isValid() ? Table::Readable : Table::Unreadable;
}

QString SqliteDatabase::Table::select(qsizetype count) const
{
    QStringList cells;
    // The stored bytes: SQLite's own text conversion would hide bytes that are not UTF-8.
    for (qsizetype i = 0; i < count && i < columns.size(); ++i)
        cells << QStringLiteral("CAST(%1 AS BLOB)").arg(quoteIdentifier(columns.at(i)));
    return QStringLiteral("SELECT %1 FROM %2%3").arg(cells.join(QLatin1String(", ")), quoteIdentifier(name), order);
}

QString SqliteDatabase::orderFor(const QString &name, bool isView)
{
    // A view gives the order of its own query, the same at every reading of one file.
    if (isView)
        return QString();
    // An ordinary table in the order its rows were stored.
    if (SqliteStatement(FDb, QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoteIdentifier(name))).isValid())
        return QStringLiteral(" ORDER BY rowid");
    // A table without rowid is kept in its primary key's order.
    SqliteStatement key(FDb, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"));
    key.bind(1, name);
    QStringList columns;
    while (key.step() == SqliteStatement::Row)
        columns << quoteIdentifier(key.text(0));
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
