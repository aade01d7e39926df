/*
 * Keeps an import's report inside the word database it produced and hands it back only while the
 * list's content and the import's version are unchanged. The database's name comes from the first
 * 32 hex digits of the SHA-256 of the list's absolute path bytes, and its stamp joins
 * ImportVersion with the content hash. store() writes the stamp and report rows into a database
 * being made; load() reads them back into a Report and gives false on any mismatch or error,
 * leaving the caller's report as it was.
 */
#include "ImportCache.h"

#include "ContentHash.h"
#include "LocalPath.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Raised whenever reading or cleaning changes, so that older imports are made again.
constexpr int ImportVersion = 3;

} // namespace

ImportCache::ImportCache(const QString &list, const QString &dataDir, const QString &contentHash)
{
    // The path's bytes: a name that is not UTF-8 has a key of its own too.
    const QByteArray path = LocalPath::toBytes(QFileInfo(list).absoluteFilePath());
    // The same absolute path always maps to the same database name in DATADIR, whatever the list
    // holds.
    FDatabase = QDir(dataDir).absoluteFilePath(ContentHash::ofBytes(path).left(32) + QStringLiteral(".mdb"));
    // Without a content hash the stamp stays empty: load() then never reuses a database and
    // store() writes nothing.
    if (!contentHash.isEmpty())
        FStamp = QStringLiteral("%1|sha256:%2").arg(ImportVersion).arg(contentHash);
}

bool ImportCache::load(WordImport::Report &report) const
{
    if (FStamp.isEmpty() || !QFileInfo(FDatabase).isFile())
        return false;
    SqliteDatabase db;
    if (!db.open(FDatabase, SqliteDatabase::ReadOnly))
        return false;
    SqliteStatement source = db.prepare(QStringLiteral("SELECT stamp FROM import_source"));
    // Only the first row is compared; no row at all, or a different stamp, means the database is
    // not reused.
    if (source.step() != SqliteStatement::Row || source.text(0) != FStamp)
        return false;
    SqliteStatement rows = db.prepare(QStringLiteral("SELECT kind, line, text FROM import_report ORDER BY rowid"));
    // Work goes into a copy so that fields not stored keep the caller's values and the report
    // changes only when every row was read.
    WordImport::Report stored = report;
    SqliteStatement::Step step;
    while ((step = rows.step()) == SqliteStatement::Row) {
        const QString kind = rows.text(0);
        const qint64 line = rows.int64(1);
        // The kinds "kept" and "more" carry a count in the line column, "note" and "change" carry
        // text, "left" carries a line number and its reason; rows of any other kind are skipped.
        if (kind == QLatin1String("kept"))
            stored.kept = line;
        else if (kind == QLatin1String("more"))
            stored.notListed = line;
        else if (kind == QLatin1String("note"))
            stored.notes << rows.text(2);
        else if (kind == QLatin1String("change"))
            stored.changes << rows.text(2);
        else if (kind == QLatin1String("left"))
            stored.leftOut << WordImport::LeftOut{line, rows.text(2)};
    }
    // Stepping stopped on an error rather than at the end, so the rows read are incomplete and are
    // dropped.
    if (step != SqliteStatement::Done)
        return false;
    stored.readable = true;
    report = stored;
    return true;
}

bool ImportCache::store(SqliteDatabase &db, const WordImport::Report &report) const
{
    // Plain CREATE TABLE fails when the tables already exist, so store() expects a database that
    // has none of them yet.
    if (FStamp.isEmpty()
        || !db.exec(QStringLiteral("CREATE TABLE import_source (stamp TEXT); "
                                   "CREATE TABLE import_report (kind TEXT, line INTEGER, text TEXT)")))
        return false;
    SqliteStatement source = db.prepare(QStringLiteral("INSERT INTO import_source VALUES (?1)"));
    if (!source.bind(1, FStamp).run())
        return db.fail(source.resultCode());
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO import_report VALUES (?1, ?2, ?3)"));
    bool ok = insert.isValid();
    // Once one insert fails, ok stays false and each later add runs nothing.
    const auto add = [&](const QString &kind, qint64 line, const QString &value) {
        ok = ok && insert.bind(1, kind).bind(2, line).bind(3, value).run();
    };
    add(QStringLiteral("kept"), report.kept, QString());
    add(QStringLiteral("more"), report.notListed, QString());
    for (const QString &note : report.notes)
        add(QStringLiteral("note"), 0, note);
    for (const QString &change : report.changes)
        add(QStringLiteral("change"), 0, change);
    for (const WordImport::LeftOut &left : report.leftOut)
        add(QStringLiteral("left"), left.line, left.reason);
    // On failure the insert's result code goes to db.fail(), whose answer store() returns.
    return ok || db.fail(insert.resultCode());
}
