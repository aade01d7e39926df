#pragma once

#include "SqliteStatement.h"

#include <QString>
#include <QStringList>

struct sqlite3;

// One SQLite connection, owned. Every file from outside opens read-only with SQLite's
// defensive settings; only the game's own files open for writing. Failures keep their
// result code, and errorText() says them in Finnish.
class SqliteDatabase
{
public:
    enum Mode {
        ReadOnly,  // any file, the player's own included: never written, never created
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
    };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &file, Mode mode);
    bool isOpen() const { return FDb != nullptr; }
    // Closes the connection; false when SQLite could not finish the file cleanly.
    bool close();

    // Waits up to MS milliseconds for another process's lock before a statement fails.
    void setBusyTimeout(int ms);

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

    sqlite3 *FDb = nullptr;
    int FResult = 0;
};
