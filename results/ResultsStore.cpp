#include "ResultsStore.h"

#include "SqliteReason.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <sqlite3.h>

#include <utility>

const char *const ResultsStore::FileName = "tulokset.sqlite";

namespace {

// Step N takes a database from version N to version N + 1.
const char *const Steps[] = {
    "CREATE TABLE games ("
    " id INTEGER PRIMARY KEY,"
    " started_ms INTEGER NOT NULL,"
    " played_ms INTEGER NOT NULL,"
    " level TEXT NOT NULL,"
    " kieli INTEGER NOT NULL,"
    " answer_kieli INTEGER NOT NULL,"
    " list_name TEXT NOT NULL,"
    " list_fingerprint TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " words_hit INTEGER NOT NULL,"
    " chars_hit INTEGER NOT NULL,"
    " misses INTEGER NOT NULL,"
    " chars_per_minute REAL NOT NULL,"
    " ended TEXT NOT NULL);"
    "CREATE INDEX games_best ON games (list_name, list_fingerprint, level, score);"
    "CREATE TABLE words ("
    " id INTEGER PRIMARY KEY,"
    " suomi TEXT NOT NULL,"
    " svenska TEXT NOT NULL,"
    " english TEXT NOT NULL,"
    " hits INTEGER NOT NULL DEFAULT 0,"
    " misses INTEGER NOT NULL DEFAULT 0,"
    " run INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (suomi, svenska, english));"
    "CREATE INDEX words_missed ON words (misses DESC, hits) WHERE misses > 0;"
    "CREATE TABLE word_attempts ("
    " word INTEGER NOT NULL REFERENCES words (id),"
    " kieli INTEGER NOT NULL,"
    " answer_kieli INTEGER NOT NULL,"
    " hits INTEGER NOT NULL DEFAULT 0,"
    " misses INTEGER NOT NULL DEFAULT 0,"
    " last_hit TEXT,"
    " last_miss TEXT,"
    " PRIMARY KEY (word, kieli, answer_kieli)) WITHOUT ROWID;",
    // The games played in dictation: heard, not seen.
    "ALTER TABLE games ADD COLUMN dictation INTEGER NOT NULL DEFAULT 0;",
};
static_assert(sizeof Steps / sizeof Steps[0] == ResultsStore::SchemaVersion);

QString isoTime(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString languageName(qint64 language)
{
    switch (language) {
    case 0:
        return QStringLiteral("suomi");
    case 1:
        return QStringLiteral("ruotsi");
    case 2:
        return QStringLiteral("englanti");
    default:
        return QString();
    }
}

ResultsStore::Game gameRow(const SqliteStatement &row)
{
    ResultsStore::Game game;
    game.id = row.int64(0);
    game.started = QDateTime::fromMSecsSinceEpoch(row.int64(1), Qt::UTC);
    game.score = int(row.int64(2));
    game.wordsHit = int(row.int64(3));
    game.charsPerMinute = row.real(4);
    return game;
}

} // namespace

ResultsStore::ResultsStore(const QString &folder)
    : FFolder(folder), FPath(QDir(folder).filePath(QString::fromLatin1(FileName)))
{
}

QString ResultsStore::takeNotice()
{
    return std::exchange(FNotice, QString());
}

bool ResultsStore::open()
{
    FDb.close();
    FProblem.clear();
    if (!QDir().mkpath(FFolder)) {
        FProblem = QStringLiteral("Tuloksia ei voi tallentaa, koska kansiota %1 ei voi luoda.")
                       .arg(QDir::toNativeSeparators(FFolder));
        return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!FDb.open(FPath, SqliteDatabase::Create)) {
            cannotSave(FDb.resultCode());
            return false;
        }
        FDb.setBusyTimeout(BusyTimeoutMs);
        const Check found = check();
        if (found == Usable)
            return true;
        if (found == Failed)
            return false;
        if (!moveAside(found))
            return false;
    }
    return false;
}

ResultsStore::Check ResultsStore::check()
{
    SqliteStatement version = FDb.prepare(QStringLiteral("PRAGMA user_version"));
    if (version.step() != SqliteStatement::Row) {
        const int code = version.isValid() ? version.resultCode() : FDb.resultCode();
        if (damaged(code))
            return Broken;
        cannotSave(code);
        return Failed;
    }
    const int found = int(version.int64(0));
    version = SqliteStatement();
    if (found > SchemaVersion)
        return Newer;
    if (found > 0) {
        SqliteStatement quick = FDb.prepare(QStringLiteral("PRAGMA quick_check(1)"));
        const SqliteStatement::Step step = quick.step();
        if (step == SqliteStatement::Error && !damaged(quick.resultCode())) {
            cannotSave(quick.resultCode());
            return Failed;
        }
        if (step != SqliteStatement::Row || quick.text(0) != QLatin1String("ok"))
            return Broken;
    }
    // A write-ahead log: a game's end costs no wait for the disk, and the file stays whole
    // whatever happens. The log and its index stay beside the file from one run to the next.
    int persist = 1;
    sqlite3_file_control(FDb.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    SqliteStatement journal = FDb.prepare(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (journal.step() == SqliteStatement::Error && damaged(journal.resultCode()))
        return Broken;
    journal = SqliteStatement();
    // The Results window reads every game of a list and every word's attempts: keep them in memory.
    // The log is emptied when the file closes: what stays beside it is never stale pages.
    FDb.exec(QStringLiteral("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=0; "
                            "PRAGMA cache_size=-8192; PRAGMA temp_store=MEMORY"));
    if (found < SchemaVersion && !upgrade(found)) {
        if (damaged(FDb.resultCode()))
            return Broken;
        cannotSave(FDb.resultCode());
        return Failed;
    }
    return Usable;
}

bool ResultsStore::upgrade(int from)
{
    if (!FDb.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Another game may have upgraded the file while this one waited for the lock.
    SqliteStatement version = FDb.prepare(QStringLiteral("PRAGMA user_version"));
    if (version.step() == SqliteStatement::Row)
        from = int(version.int64(0));
    version = SqliteStatement();
    bool ok = true;
    for (int v = from; ok && v < SchemaVersion; ++v)
        ok = FDb.exec(QString::fromUtf8(Steps[v]));
    ok = ok && FDb.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion)) && FDb.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        const int code = FDb.resultCode();
        FDb.exec(QStringLiteral("ROLLBACK"));
        FDb.fail(code);
    }
    return ok;
}

bool ResultsStore::moveAside(Check why)
{
    FDb.close();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = FPath + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = FPath + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(FPath, aside)) {
        FProblem = QStringLiteral("Tuloksia ei voi tallentaa, koska vioittunutta tulostiedostoa %1 ei voi siirtää syrjään.")
                       .arg(QDir::toNativeSeparators(FPath));
        return false;
    }
    // Its journal belongs to it, never to the new file.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        const QString part = FPath + QLatin1String(suffix);
        if (QFileInfo::exists(part) && !QFile::rename(part, aside + QLatin1String(suffix)))
            QFile::remove(part);
    }
    const QString name = QFileInfo(aside).fileName();
    FNotice = why == Newer
        ? QStringLiteral("Tulostiedoston on kirjoittanut Kelmoksen uudempi versio. Se siirrettiin nimelle "
                         "%1, ja tulokset kirjataan tästä lähtien uuteen tiedostoon.").arg(name)
        : QStringLiteral("Tulostiedosto oli vioittunut. Se siirrettiin nimelle %1, ja tulokset "
                         "kirjataan tästä lähtien uuteen tiedostoon.").arg(name);
    return true;
}

void ResultsStore::cannotSave(int resultCode)
{
    FProblem = QStringLiteral("Tuloksia ei voi tallentaa: %1.").arg(SqliteReason::finnish(resultCode));
}

bool ResultsStore::damaged(int resultCode) const
{
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool ResultsStore::record(const GameRecord &game)
{
    if (!isOpen() && !open())
        return false;
    if (tryRecord(game))
        return true;
    // A file that went bad since it was opened: aside with it, and this game into a new one.
    if (damaged(FDb.resultCode()) && moveAside(Broken) && open())
        return tryRecord(game);
    return false;
}

bool ResultsStore::tryRecord(const GameRecord &game)
{
    auto failed = [this](int code) {
        FDb.exec(QStringLiteral("ROLLBACK"));
        FDb.fail(code);
        cannotSave(code);
        return false;
    };
    if (!FDb.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        cannotSave(FDb.resultCode());
        return false;
    }
    SqliteStatement insert = FDb.prepare(QStringLiteral(
        "INSERT INTO games (started_ms, played_ms, level, kieli, answer_kieli, list_name, "
        "list_fingerprint, score, words_hit, chars_hit, misses, chars_per_minute, ended, dictation) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"));
    insert.bind(1, game.started.toMSecsSinceEpoch())
        .bind(2, game.playedMs)
        .bind(3, game.level)
        .bind(4, qint64(game.language))
        .bind(5, qint64(game.answerLanguage))
        .bind(6, game.listName)
        .bind(7, game.listFingerprint)
        .bind(8, qint64(game.score))
        .bind(9, qint64(game.wordsHit))
        .bind(10, qint64(game.charsHit))
        .bind(11, qint64(game.misses))
        .bind(12, game.charsPerMinute())
        .bind(13, GameRecord::howName(game.how))
        .bind(14, qint64(game.dictation ? 1 : 0));
    if (!insert.isValid())
        return failed(FDb.resultCode());
    if (!insert.run())
        return failed(insert.resultCode());

    SqliteStatement word = FDb.prepare(QStringLiteral(
        "INSERT INTO words (suomi, svenska, english, run, hits, misses) VALUES (?1, ?2, ?3, ?4, ?6, ?7) "
        "ON CONFLICT (suomi, svenska, english) DO UPDATE SET "
        "run = CASE WHEN ?5 THEN excluded.run ELSE words.run + excluded.run END, "
        "hits = words.hits + excluded.hits, misses = words.misses + excluded.misses RETURNING id"));
    SqliteStatement attempts = FDb.prepare(QStringLiteral(
        "INSERT INTO word_attempts (word, kieli, answer_kieli, hits, misses, last_hit, last_miss) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (word, kieli, answer_kieli) DO UPDATE SET "
        "hits = hits + excluded.hits, misses = misses + excluded.misses, "
        "last_hit = coalesce(excluded.last_hit, last_hit), last_miss = coalesce(excluded.last_miss, last_miss)"));
    if (!word.isValid() || !attempts.isValid())
        return failed(FDb.resultCode());
    for (const GameRecord::Attempt &y : game.attempts) {
        for (int i = 0; i < 3; ++i)
            word.bind(i + 1, y.row.value(i));
        word.bind(4, qint64(y.runAfter)).bind(5, qint64(y.runBroken ? 1 : 0));
        word.bind(6, qint64(y.hits)).bind(7, qint64(y.misses));
        if (word.step() != SqliteStatement::Row)
            return failed(word.resultCode());
        const qint64 id = word.int64(0);
        word.reset();
        attempts.bind(1, id).bind(2, qint64(y.language)).bind(3, qint64(y.answerLanguage));
        attempts.bind(4, qint64(y.hits)).bind(5, qint64(y.misses));
        if (y.lastHit.isValid())
            attempts.bind(6, isoTime(y.lastHit));
        else
            attempts.bindNull(6);
        if (y.lastMiss.isValid())
            attempts.bind(7, isoTime(y.lastMiss));
        else
            attempts.bindNull(7);
        if (!attempts.run())
            return failed(attempts.resultCode());
    }
    if (!FDb.exec(QStringLiteral("COMMIT")))
        return failed(FDb.resultCode());
    FProblem.clear();
    return true;
}

QVector<ResultsStore::Game> ResultsStore::best(const QString &listName, const QString &fingerprint,
                                          const QString &level, int count, bool dictation)
{
    QVector<Game> games;
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT id, started_ms, score, words_hit, chars_per_minute FROM games "
        "WHERE list_name = ?1 AND list_fingerprint = ?2 AND level = ?3 AND dictation = ?5 "
        "ORDER BY score DESC, id LIMIT ?4"));
    query.bind(1, listName).bind(2, fingerprint).bind(3, level).bind(4, qint64(count));
    query.bind(5, qint64(dictation ? 1 : 0));
    while (query.step() == SqliteStatement::Row)
        games << gameRow(query);
    return games;
}

QVector<ResultsStore::Game> ResultsStore::progress(const QString &listName, const QString &fingerprint,
                                              bool dictation)
{
    QVector<Game> games;
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT id, started_ms, score, words_hit, chars_per_minute FROM games "
        "WHERE list_name = ?1 AND list_fingerprint = ?2 AND dictation = ?3 ORDER BY id"));
    query.bind(1, listName).bind(2, fingerprint).bind(3, qint64(dictation ? 1 : 0));
    while (query.step() == SqliteStatement::Row)
        games << gameRow(query);
    return games;
}

qint64 ResultsStore::latestGame()
{
    SqliteStatement query = FDb.prepare(QStringLiteral("SELECT max(id) FROM games"));
    return query.step() == SqliteStatement::Row ? query.int64(0) : 0;
}

QVector<ResultsStore::Miss> ResultsStore::mostMissed(int count)
{
    QVector<Miss> words;
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT suomi, svenska, english, hits, misses FROM words WHERE misses > 0 "
        "ORDER BY misses DESC, hits LIMIT ?1"));
    query.bind(1, qint64(count));
    while (query.step() == SqliteStatement::Row)
        words << Miss{{query.text(0), query.text(1), query.text(2)}, query.int64(3), query.int64(4)};
    return words;
}

QVector<QStringList> ResultsStore::dueWords()
{
    QVector<QStringList> words;
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT suomi, svenska, english FROM words WHERE misses > 0 AND run < ?1 ORDER BY id"));
    query.bind(1, qint64(RunToLeave));
    while (query.step() == SqliteStatement::Row)
        words << QStringList{query.text(0), query.text(1), query.text(2)};
    return words;
}

bool ResultsStore::writeCsv(QIODevice *out)
{
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT id, started_ms, played_ms, level, kieli, answer_kieli, list_name, list_fingerprint, "
        "score, words_hit, chars_hit, misses, chars_per_minute, ended FROM games ORDER BY id"));
    if (!query.isValid())
        return false;
    auto line = [out](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        const QByteArray bytes = (quoted.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
        return out->write(bytes) == bytes.size();
    };
    bool ok = line({QStringLiteral("peli"), QStringLiteral("alkoi (UTC)"), QStringLiteral("kesto (s)"),
                    QStringLiteral("taso"), QStringLiteral("kieli"), QStringLiteral("vastauskieli"),
                    QStringLiteral("sanalista"), QStringLiteral("listan tunniste"), QStringLiteral("pisteet"),
                    QStringLiteral("sanoja"), QStringLiteral("merkkejä"), QStringLiteral("hudit"),
                    QStringLiteral("merkkiä minuutissa"), QStringLiteral("päättyi")});
    SqliteStatement::Step step = SqliteStatement::Done;
    while (ok && (step = query.step()) == SqliteStatement::Row) {
        const qint64 answer = query.int64(5);
        ok = line({QString::number(query.int64(0)), isoTime(QDateTime::fromMSecsSinceEpoch(query.int64(1), Qt::UTC)),
                   QString::number(query.int64(2) / 1000.0, 'f', 1), query.text(3),
                   languageName(query.int64(4)), answer < 0 ? QString() : languageName(answer),
                   query.text(6).isEmpty() ? QStringLiteral("pelin omat sanat") : query.text(6),
                   query.text(7), QString::number(query.int64(8)), QString::number(query.int64(9)),
                   QString::number(query.int64(10)), QString::number(query.int64(11)),
                   QString::number(query.real(12), 'f', 1), GameRecord::howText(query.text(13))});
    }
    return ok && step == SqliteStatement::Done;
}

QString ResultsStore::fingerprint(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
