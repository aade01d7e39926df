#include "Table.h"

#include "KelmosError.h"
#include "SqliteDatabase.h"
#include "SqliteReason.h"
#include "TableError.h"
#include "WordText.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool looksLikeSqlite(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true; // let SQLite report why it cannot be read
    if (f.size() == 0)
        return true; // an empty file is an empty database
    return SqliteDatabase::hasFileHeader(f.read(SqliteDatabase::FileHeaderSize));
}

} // namespace

Table::Table(QObject *owner)
    : QObject(owner)
{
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
    FDamaged = false;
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

    // Read-only and defensive: the game never writes, opening must not create a missing
    // file, and a player's file is read as one from outside.
    auto db = std::make_unique<SqliteDatabase>();
    SqliteDatabase::Table table;
    SqliteDatabase::Table::Found found = SqliteDatabase::Table::Unreadable;
    // The cursor only walks forward: a small page cache keeps a long game's heap small
    // however long the list.
    if (db->open(FFile, SqliteDatabase::ReadOnly) && db->exec(QStringLiteral("PRAGMA cache_size=-64")))
        found = db->findTable(FTableName, table);
    if (found == SqliteDatabase::Table::Missing)
        throw TableError(TableError::NoTable, FFile, FTableName,
                         tr("Cannot open the word table \"%1\" in %2: there is no such table")
                             .arg(FTableName, FFile));
    auto cells = std::make_unique<SqliteStatement>();
    if (found == SqliteDatabase::Table::Readable)
        *cells = db->prepare(table.selectCells);
    FDamaged = !cells->isValid();
    if (FDamaged)
        throw TableError(TableError::Damaged, FFile, FTableName,
                         tr("Cannot open the word table \"%1\" in %2: %3")
                             .arg(FTableName, FFile, db->errorText()));
    FDb = std::move(db);
    FCells = std::move(cells);
    FColumns = FCells->columnCount();
    FRow.clear();
    FEof = false;
    try {
        FEmpty = !fetch();
    } catch (const KelmosError &) {
        close();
        throw;
    }
}

void Table::close()
{
    if (!FCells)
        return;
    // The statement before its connection.
    FCells.reset();
    FDb.reset();
    FRow.clear();
    FColumns = 0;
}

void Table::requireOpen() const
{
    if (!isActive())
        throw KelmosError(tr("The word table \"%1\" is closed").arg(FTableName));
}

void Table::readFailed(int resultCode)
{
    FDamaged = true;
    // Seen by the player in the middle of a game: said in Finnish, as the opening errors are.
    throw TableError(TableError::Damaged, FFile, FTableName,
                     QStringLiteral("Sanataulua ”%1” ei voi lukea tiedostosta %2: %3.")
                         .arg(FTableName, FFile, SqliteReason::finnish(resultCode)));
}

bool Table::fetch()
{
    switch (FCells->step()) {
    case SqliteStatement::Done:
        return false;
    case SqliteStatement::Error:
        readFailed(FCells->resultCode());
    case SqliteStatement::Row:
        break;
    }
    FRow.clear();
    // What a player can type of each stored cell; NULL is the empty word.
    for (int i = 0; i < FColumns; ++i)
        FRow.append(FCells->isNull(i) ? QString() : WordText::typable(WordText::decodeCell(FCells->bytes(i))));
    return true;
}

void Table::first()
{
    requireOpen();
    FRow.clear();
    FCells->reset();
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
