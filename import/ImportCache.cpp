#include "ImportCache.h"

#include "SqliteDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Raised whenever reading or cleaning changes, so that older imports are made again.
constexpr int ImportVersion = 2;

// SHA-256 of the file's bytes, read in chunks; "" when it cannot be read to its end.
QString contentHash(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 got;
    while ((got = f.read(chunk.data(), chunk.size())) > 0)
        hash.addData(QByteArrayView(chunk.constData(), got));
    if (got < 0)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

ImportCache::ImportCache(const QString &list, const QString &dataDir)
{
    const QString path = QFileInfo(list).absoluteFilePath();
    const QByteArray key = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    FDatabase = QDir(dataDir).absoluteFilePath(QString::fromLatin1(key.left(32)) + QStringLiteral(".mdb"));
    const QString content = contentHash(path);
    if (!content.isEmpty())
        FStamp = QStringLiteral("%1|sha256:%2").arg(ImportVersion).arg(content);
}

bool ImportCache::load(WordImport::Report &report) const
{
    if (FStamp.isEmpty() || !QFileInfo(FDatabase).isFile())
        return false;
    SqliteDatabase db;
    if (!db.open(FDatabase, SqliteDatabase::ReadOnly))
        return false;
    SqliteStatement source = db.prepare(QStringLiteral("SELECT stamp FROM import_source"));
    if (source.step() != SqliteStatement::Row || source.text(0) != FStamp)
        return false;
    SqliteStatement rows = db.prepare(QStringLiteral("SELECT kind, line, text FROM import_report ORDER BY rowid"));
    WordImport::Report stored = report;
    SqliteStatement::Step step;
    while ((step = rows.step()) == SqliteStatement::Row) {
        const QString kind = rows.text(0);
        const qint64 line = rows.int64(1);
        if (kind == QLatin1String("kept"))
            stored.kept = line;
        else if (kind == QLatin1String("more"))
            stored.notListed = line;
        else if (kind == QLatin1String("note"))
            stored.notes << rows.text(2);
        else if (kind == QLatin1String("left"))
            stored.leftOut << WordImport::LeftOut{line, rows.text(2)};
    }
    if (step != SqliteStatement::Done)
        return false;
    stored.readable = true;
    report = stored;
    return true;
}

bool ImportCache::store(SqliteDatabase &db, const WordImport::Report &report) const
{
    if (FStamp.isEmpty()
        || !db.exec(QStringLiteral("CREATE TABLE import_source (stamp TEXT); "
                                   "CREATE TABLE import_report (kind TEXT, line INTEGER, text TEXT)")))
        return false;
    SqliteStatement source = db.prepare(QStringLiteral("INSERT INTO import_source VALUES (?1)"));
    if (!source.bind(1, FStamp).run())
        return db.fail(source.resultCode());
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO import_report VALUES (?1, ?2, ?3)"));
    bool ok = insert.isValid();
    const auto add = [&](const QString &kind, qint64 line, const QString &value) {
        ok = ok && insert.bind(1, kind).bind(2, line).bind(3, value).run();
    };
    add(QStringLiteral("kept"), report.kept, QString());
    add(QStringLiteral("more"), report.notListed, QString());
    for (const QString &note : report.notes)
        add(QStringLiteral("note"), 0, note);
    for (const WordImport::LeftOut &left : report.leftOut)
        add(QStringLiteral("left"), left.line, left.reason);
    return ok || db.fail(insert.resultCode());
}
