#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlQuery;

// Read-only cursor over one table of an SQLite file, rows in their stored order. Rows
// are fetched one at a time, so a table of any length costs the same to open.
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

    bool isActive() const { return FQuery != nullptr; }
    void setActive(bool active);

    void first();
    void next();
    bool eof() const { return FEof; }
    // Column i of the current row as text; "" for NULL and when there is no current row.
    QString field(int i) const;
    int fieldCount() const { return FColumns; }

private:
    void open();
    void close();
    void requireOpen() const;
    bool fetch();

    QString FFile;
    QString FTableName;
    QString FConnection;
    std::unique_ptr<QSqlQuery> FQuery;
    QStringList FRow;
    int FColumns = 0;
    bool FEof = false;
};
