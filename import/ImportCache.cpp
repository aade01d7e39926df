#include "ImportCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// Raised whenever reading or cleaning changes, so that older imports are made again.
constexpr int ImportVersion = 1;

QString text(sqlite3_stmt *query, int column)
{
    const auto *data = static_cast<const char16_t *>(sqlite3_column_text16(query, column));
    return data ? QString::fromUtf16(data, sqlite3_column_bytes16(query, column) / 2) : QString();
}

} // namespace

ImportCache::ImportCache(const QString &list, const QString &dataDir)
{
    const QFileInfo info(list);
    const QString path = info.absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    FDatabase = QDir(dataDir).absoluteFilePath(QString::fromLatin1(key.left(32)) + QStringLiteral(".mdb"));
    FStamp = QStringLiteral("%1|%2|%3|%4")
                 .arg(ImportVersion)
                 .arg(info.size())
                 .arg(info.lastModified().toMSecsSinceEpoch())
                 .arg(path);
}

bool ImportCache::load(WordImport::Report &report) const
{
    if (!QFileInfo(FDatabase).isFile())
        return false;
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    bool fresh = false;
    if (sqlite3_open_v2(QFile::encodeName(FDatabase).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT stamp FROM import_source", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_step(query) == SQLITE_ROW)
        fresh = text(query, 0) == FStamp;
    sqlite3_finalize(query);
    query = nullptr;
    if (fresh && sqlite3_prepare_v2(db, "SELECT kind, line, text FROM import_report ORDER BY rowid",
                                    -1, &query, nullptr) == SQLITE_OK) {
        int status;
        while ((status = sqlite3_step(query)) == SQLITE_ROW) {
            const QString kind = text(query, 0);
            const qint64 line = sqlite3_column_int64(query, 1);
            if (kind == QLatin1String("kept"))
                report.kept = line;
            else if (kind == QLatin1String("more"))
                report.notListed = line;
            else if (kind == QLatin1String("note"))
                report.notes << text(query, 2);
            else if (kind == QLatin1String("left"))
                report.leftOut << WordImport::LeftOut{line, text(query, 2)};
        }
        fresh = status == SQLITE_DONE;
    } else {
        fresh = false;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (fresh)
        report.readable = true;
    return fresh;
}

bool ImportCache::store(sqlite3 *db, const WordImport::Report &report) const
{
    if (!db || sqlite3_exec(db, "CREATE TABLE import_source (stamp TEXT); "
                                "CREATE TABLE import_report (kind TEXT, line INTEGER, text TEXT)",
                            nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO import_source VALUES (?1)", -1, &insert, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text16(insert, 1, FStamp.utf16(), int(FStamp.size() * 2), SQLITE_TRANSIENT);
    bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_finalize(insert);
    if (!ok || sqlite3_prepare_v2(db, "INSERT INTO import_report VALUES (?1, ?2, ?3)", -1, &insert,
                                  nullptr) != SQLITE_OK)
        return false;
    const auto add = [&](const char *kind, qint64 line, const QString &value) {
        sqlite3_bind_text(insert, 1, kind, -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, line);
        sqlite3_bind_text16(insert, 3, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    };
    add("kept", report.kept, QString());
    add("more", report.notListed, QString());
    for (const QString &note : report.notes)
        add("note", 0, note);
    for (const WordImport::LeftOut &left : report.leftOut)
        add("left", left.line, left.reason);
    sqlite3_finalize(insert);
    return ok;
}
