#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, owned. Parameters are always bound, never spliced into the text.
// step() tells a row, the end and an error apart; the error's code stays for the caller's
// report (SqliteReason::finnish).
class SqliteStatement
{
public:
    enum Step { Row, Done, Error };

    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // False when preparing failed; resultCode() says why.
    bool isValid() const { return FStatement != nullptr; }
    int resultCode() const { return FResult; }

    // Parameters count from 1, as in SQLite.
    SqliteStatement &bind(int index, const QString &value);
    SqliteStatement &bind(int index, qint64 value);
    SqliteStatement &bind(int index, double value);
    // The bytes as a BLOB, exactly as they are.
    SqliteStatement &bindBlob(int index, const QByteArray &value);
    SqliteStatement &bindNull(int index);

    Step step();
    // Runs a statement that gives no rows; true when it ran to its end.
    bool run();
    // Back to before the first row, bindings kept.
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    bool isNull(int i) const;
    QString text(int i) const;
    // The cell's stored bytes whatever its type, so that text that is not UTF-8 stays as it is.
    QByteArray bytes(int i) const;
    qint64 int64(int i) const;
    double real(int i) const;

private:
    sqlite3_stmt *FStatement = nullptr;
    int FResult = 0;
};
