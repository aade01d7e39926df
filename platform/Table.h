#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class SqliteDatabase;
class SqliteStatement;

// Read-only cursor over one table or view of an SQLite file, rows in their stored order
// (a view in its own, a table without rowid in its key's). Rows
// are fetched one at a time, so a table of any length costs the same to open. Each cell
// reads as a player can type it: bytes that are not UTF-8 taken as Latin-1, control and
// invisible format characters removed, composed (NFC).
// Cursor rules: opening stands on the first row, with the end flag down even on an
// empty table; first() on an empty table and next() past the last row raise the flag,
// and next() leaves the cursor on the row it had.
class Table : public QObject
{
    Q_OBJECT
public:
    explicit Table(QObject *owner = nullptr);
    ~Table() override;

    QString file() const { return FFile; }
    QString tableName() const { return FTableName; }
    // Names the file and the table; a different source is refused while the table is open.
    void setSource(const QString &file, const QString &tableName);

    bool isActive() const { return FCells != nullptr; }
    void setActive(bool active);

    void first();
    void next();
    bool eof() const { return FEof; }
    // Column i of the current row as text; "" for NULL and when there is no current row.
    QString field(int i) const;
    int fieldCount() const { return FColumns; }
    // True when the table had no row when it was opened last.
    bool isEmpty() const { return FEmpty; }
    // True when the file was found damaged at the last opening or reading.
    bool isDamaged() const { return FDamaged; }

private:
    void open();
    void close();
    void requireOpen() const;
    bool fetch();
    [[noreturn]] void readFailed(int resultCode);

    QString FFile;
    QString FTableName;
    std::unique_ptr<SqliteDatabase> FDb;
    std::unique_ptr<SqliteStatement> FCells;
    QStringList FRow;
    int FColumns = 0;
    bool FEof = false;
    bool FEmpty = false;
    bool FDamaged = false;
};
