#pragma once

#include "SqliteStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
struct sqlite3;

// One SQLite connection, owned. Every file from outside opens read-only with SQLite's
// defensive settings and bounded values; only the game's own files open for writing.
// Failures keep their result code, and errorText() says them in Finnish.
class SqliteDatabase
{
public:
    enum Mode {
        // Any file, the player's own included: nothing is ever written, created or changed
        // beside it. A file with a write-ahead log or a rollback journal beside it is read
        // from a private copy of the three, so that what the log holds is read too.
        ReadOnly,
        ReadWrite, // one of the game's own files, which must exist
        Create     // one of the game's own files, made when missing
    };

    // A word table as it can be read: its name as stored, its columns, and a statement
    // that gives every cell's stored bytes in an order that is the same at every reading.
    struct Table
    {
        enum Found { Readable, Missing, Unreadable };
        QString name;
        QStringList columns;
        QString selectCells;
        // " ORDER BY ..." that gives selectCells its order; "" for a view's own order.
        QString order;

        // The statement of selectCells for the first COUNT columns alone.
        QString select(qsizetype count) const;
    };

    // The longest string or BLOB a read-only connection makes or reads (SQLITE_LIMIT_LENGTH):
    // far longer than any word, and short enough that a value built to fill the memory
    // (randomblob(1e9) in a view) fails at once with SQLITE_TOOBIG.
    static constexpr int MaxValueBytes = 64 * 1024;
    // The bytes every SQLite database file starts with.
    static constexpr qsizetype FileHeaderSize = 16;

    // True when BYTES start as an SQLite database file does ("SQLite format 3" and NUL).
    static bool hasFileHeader(QByteArrayView bytes);
    // The bytes of the database file at PATH with its log and journal; a missing one counts 0.
    static qint64 storedBytes(const QByteArray &path);
    // NAME as an SQL identifier in double quotes, inner quotes doubled: any name stays a name.
    static QString quoteIdentifier(const QString &name);

    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &file, Mode mode);
    // The same for a path given as the system's bytes (a name that is not UTF-8).
    bool openLocal(const QByteArray &path, Mode mode);
    bool isOpen() const { return FDb != nullptr; }
    // Closes the connection; false when SQLite could not finish the file cleanly.
    bool close();

    // Waits up to MS milliseconds for another process's lock before a statement fails.
    void setBusyTimeout(int ms);

    // Statements end with SQLITE_INTERRUPT once they have run STEPS steps of SQLite's
    // virtual machine in all from now on (0: no bound), or as soon as STOP gives true.
    // STOP is also asked while a private copy is made; set it before open() for that.
    void setStepBudget(qint64 steps);
    // STEPS more for the statements from now on.
    void extendStepBudget(qint64 steps) { FBudget += steps; }
    void setStop(std::function<bool()> stop);
    // Why the last statement was interrupted.
    bool budgetSpent() const { return FBudgetSpent; }
    bool stopped() const { return FStopped; }

    SqliteStatement prepare(const QString &sql);
    // Runs one or more statements that take no parameters (schema, pragmas, transactions).
    bool exec(const QString &sql);

    // Finds the table or view NAME (SQLite's own case rules) and how to read it.
    Table::Found findTable(const QString &name, Table &table);

    qint64 lastInsertRowId() const;

    // The result code of the last failure, and the same in Finnish; kept until the next one.
    int resultCode() const { return FResult; }
    QString errorText() const;
    // Records a statement's failure as the connection's own.
    bool fail(int resultCode);

    sqlite3 *handle() const { return FDb; }

private:
    QString orderFor(const QString &name, bool isView);
    QByteArray makePrivateCopy(const QByteArray &path);
    bool copyFile(const QByteArray &from, const QByteArray &to);
    void setUp(Mode mode);
    static int onProgress(void *self);

    sqlite3 *FDb = nullptr;
    int FResult = 0;
    std::unique_ptr<QTemporaryDir> FCopy;
    std::function<bool()> FStop;
    qint64 FBudget = 0;
    qint64 FSteps = 0;
    bool FBudgetSpent = false;
    bool FStopped = false;
};
