/*
 * Keeps game results in an SQLite file inside a given folder. open creates or upgrades the schema,
 * moves a damaged or foreign file aside, and falls back to a read-only connection when writing is
 * impossible. A marker file beside the database is held with flock while a run has the database
 * open, and a run moves the file aside only after getting the exclusive lock on that marker.
 * record writes one game and all its word attempts in a single immediate transaction, and after
 * damage retries once in a fresh file. The query and CSV methods read through the same connection,
 * while problems and one-shot notices wait as text in FProblem and FNotice for the caller.
 */
#include "ResultsStore.h"

#include "ContentHash.h"
#include "SqliteReason.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QThread>
#include <QTimeZone>
#include <QtEndian>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

// Joined to the folder in the constructor to give FPath.
const char *const ResultsStore::FileName = "tulokset.sqlite";
// Appended to FPath to name the marker file whose flock shows which runs use the database.
const char *const ResultsStore::InUseSuffix = ".inuse";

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
// Ties the number of steps to SchemaVersion, so adding a step without raising the version, or the
// reverse, stops the build; with the two steps here the version is 2.
static_assert(sizeof Steps / sizeof Steps[0] == ResultsStore::SchemaVersion);

// Always UTC with milliseconds, so stored and exported times do not depend on the local zone of
// the run that wrote them.
QString isoTime(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// Quotes only when a comma, quote or line break would split the cell; a"b becomes "a""b", while a
// plain word is returned untouched.
QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Turns the stored language numbers 0, 1 and 2 into names for the CSV; any other number gives an
// empty cell.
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

// Reads columns by position, so every SELECT passed here must list id, started_ms, score,
// words_hit, chars_per_minute in that order, as best and progress do.
ResultsStore::Game gameRow(const SqliteStatement &row)
{
    ResultsStore::Game game;
    game.id = row.int64(0);
    game.started = QDateTime::fromMSecsSinceEpoch(row.int64(1), QTimeZone::utc());
    game.score = int(row.int64(2));
    game.wordsHit = int(row.int64(3));
    game.charsPerMinute = row.real(4);
    return game;
}

} // namespace

// Only works out the path; nothing is created or opened until open.
ResultsStore::ResultsStore(const QString &folder)
    : FFolder(folder), FPath(QDir(folder).filePath(QString::fromLatin1(FileName)))
{
}

ResultsStore::~ResultsStore()
{
    // Also releases the marker lock, so other runs may move the file aside once every holder is
    // gone.
    close();
}

QString ResultsStore::takeNotice()
{
    // Hands the notice over once and leaves it empty, so the same move is not reported twice.
    return std::exchange(FNotice, QString());
}

void ResultsStore::setBusyTimeout(int ms)
{
    // Kept so that each later open applies it again; check also uses it as the limit of its own
    // wait for the journal switch.
    FBusyMs = ms;
    FDb.setBusyTimeout(ms);
}

void ResultsStore::close()
{
    // The database is closed before the marker, so the lock never disappears while this run still
    // has the file open; FCanSave false makes the next record reopen.
    FDb.close();
    FCanSave = false;
    if (FInUse >= 0)
        ::close(FInUse);
    FInUse = -1;
}

bool ResultsStore::holdShared()
{
    // The marker descriptor is opened once and kept until close; the flock on it lasts as long as
    // the descriptor.
    if (FInUse < 0) {
        const QByteArray marker = QFile::encodeName(FPath + QLatin1String(InUseSuffix));
        FInUse = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder that cannot be written may still hold the marker another run made.
        if (FInUse < 0)
            FInUse = ::open(marker.constData(), O_RDONLY | O_CLOEXEC);
        if (FInUse < 0)
            return false;
    }
    // LOCK_SH waits while another run holds the exclusive lock during a move aside, and is retried
    // when a signal interrupts the wait.
    int status;
    do
        status = ::flock(FInUse, LOCK_SH);
    while (status != 0 && errno == EINTR);
    return status == 0;
}

bool ResultsStore::holdAlone()
{
    // Upgrades the shared hold without waiting: if any other run holds the marker, even shared,
    // this fails at once and the file is left in place.
    if (!holdShared())
        return false;
    return ::flock(FInUse, LOCK_EX | LOCK_NB) == 0;
}

bool ResultsStore::newerOnDisk() const
{
    // Read from the header alone, so that a newer version's file is not even opened for writing.
    QFile f(FPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // user_version is the big-endian 32-bit field at offset 60 of the SQLite header; a missing,
    // short or non-SQLite file gives false, so open goes on and check decides.
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !SqliteDatabase::hasFileHeader(header))
        return false;
    return qint32(qFromBigEndian<quint32>(header.constData() + 60)) > SchemaVersion;
}

bool ResultsStore::open()
{
    // Starts from nothing: any old connection, lock and message are dropped before the new
    // attempt.
    close();
    FProblem.clear();
    if (!QDir().mkpath(FFolder)) {
        FProblem = QStringLiteral("Tuloksia ei voi tallentaa, koska kansiota %1 ei voi luoda.")
                       .arg(QDir::toNativeSeparators(FFolder));
        return false;
    }
    if (newerOnDisk()) {
        newerVersion();
        return false;
    }
    holdShared();
    // At most two passes: the second runs only after moveAside has cleared the way for a fresh
    // file, and a second Broken or Foreign result ends in false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A file SQLite opens only for reading counts as a failure too, reported with
        // SQLITE_READONLY because the open itself succeeded.
        if (!FDb.open(FPath, SqliteDatabase::Create) || sqlite3_db_readonly(FDb.handle(), "main") == 1) {
            cannotSave(FDb.isOpen() ? SQLITE_READONLY : FDb.resultCode());
            FDb.close();
            // Games already stored can still be shown although nothing new can be saved.
            openToRead();
            return false;
        }
        FDb.setBusyTimeout(FBusyMs);
        const Check found = check();
        switch (found) {
        case Usable:
            FCanSave = true;
            return true;
        case Newer:
            close();
            newerVersion();
            return false;
        case Failed:
            FDb.close();
            openToRead();
            return false;
        case Broken:
        case Foreign:
            // moveAside has set FProblem when it returns false.
            if (!moveAside(found))
                return false;
            break;
        }
    }
    return false;
}

void ResultsStore::openToRead()
{
    // The games already stored stay in view, whatever keeps new ones out.
    if (::access(QFile::encodeName(FFolder).constData(), W_OK) != 0 && errno != ENOENT)
        cannotWriteFolder(errno);
    if (!QFileInfo::exists(FPath) || !FDb.open(FPath, SqliteDatabase::ReadOnly))
        return;
    // Only a file with exactly this schema is kept open, so the queries never run against an older
    // or newer layout.
    if (userVersion() != SchemaVersion)
        FDb.close();
}

qint64 ResultsStore::userVersion()
{
    SqliteStatement version = FDb.prepare(QStringLiteral("PRAGMA user_version"));
    return version.step() == SqliteStatement::Row ? version.int64(0) : -1;
}

ResultsStore::Check ResultsStore::failure(int resultCode)
{
    // Damaged files go to moveAside through Broken; every other failure leaves a message and the
    // file as it is.
    if (SqliteReason::isDamaged(resultCode))
        return Broken;
    cannotSave(resultCode);
    return Failed;
}

ResultsStore::Check ResultsStore::check()
{
    // One statement, so one snapshot: another game creating the file at this moment is seen
    // either before its first table or after its version, never between the two.
    SqliteStatement version = FDb.prepare(QStringLiteral(
        "SELECT user_version, (SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\') "
        "FROM pragma_user_version"));
    // An invalid statement means the prepare failed, so the reason comes from the connection
    // instead.
    if (version.step() != SqliteStatement::Row)
        return failure(version.isValid() ? version.resultCode() : FDb.resultCode());
    const int found = int(version.int64(0));
    const qint64 tables = version.int64(1);
    version = SqliteStatement();
    if (found > SchemaVersion)
        return Newer;
    // Another program's database: left as it is, beside the new one.
    if (found == 0 && tables > 0)
        return Foreign;
    if (found > 0) {
        // quick_check(1) stops at the first problem; only a single row reading ok counts as whole,
        // and an SQLite error is judged by its code instead.
        SqliteStatement quick = FDb.prepare(QStringLiteral("PRAGMA quick_check(1)"));
        const SqliteStatement::Step step = quick.step();
        if (step == SqliteStatement::Error)
            return failure(quick.resultCode());
        if (step != SqliteStatement::Row || quick.text(0) != QLatin1String("ok"))
            return Broken;
    }
    // A write-ahead log: a game's end costs no wait for the disk, and the file stays whole
    // whatever happens. The log and its index stay beside the file from one run to the next.
    int persist = 1;
    sqlite3_file_control(FDb.handle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    SqliteStatement journal = FDb.prepare(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Two games switching a new file at one moment would deadlock, so SQLite gives the
    // second no busy wait there: it waits here instead, within the same timeout.
    QElapsedTimer waited;
    waited.start();
    SqliteStatement::Step switched;
    // The low byte is the primary code, so extended busy codes count as well; with FBusyMs of 2000
    // and 5 ms pauses that is roughly 400 tries before giving up.
    while ((switched = journal.step()) == SqliteStatement::Error && (journal.resultCode() & 0xff) == SQLITE_BUSY
           && waited.elapsed() < FBusyMs) {
        journal.reset();
        QThread::msleep(5);
    }
    if (switched == SqliteStatement::Error)
        return failure(journal.resultCode());
    journal = SqliteStatement();
    // The Results window reads every game of a list and every word's attempts: keep them in memory.
    // The log is emptied when the file closes: what stays beside it is never stale pages.
    FDb.exec(QStringLiteral("PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=0; "
                            "PRAGMA cache_size=-8192; PRAGMA temp_store=MEMORY"));
    // An older or freshly created file is brought up to SchemaVersion before it counts as usable.
    return found < SchemaVersion ? upgrade(found) : Usable;
}

ResultsStore::Check ResultsStore::upgrade(int from)
{
    // The code is taken before the ROLLBACK runs, so the reason reported is the one of the
    // statement that failed.
    auto failed = [this] {
        const int code = FDb.resultCode();
        FDb.exec(QStringLiteral("ROLLBACK"));
        FDb.fail(code);
        return failure(code);
    };
    // BEGIN IMMEDIATE takes the write lock first, so two runs never apply the same steps; the
    // version is read again inside it.
    if (!FDb.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed();
    // Another game may have upgraded the file while this one waited for the lock.
    if (const qint64 now = userVersion(); now >= 0)
        from = int(now);
    // Never down: a newer version's upgrade stays as it made it.
    if (from > SchemaVersion) {
        FDb.exec(QStringLiteral("ROLLBACK"));
        return Newer;
    }
    bool ok = true;
    // Runs the steps from the found version on: from 0 both steps run, from 1 only the one adding
    // the dictation column.
    for (int v = from; ok && v < SchemaVersion; ++v)
        ok = FDb.exec(QString::fromUtf8(Steps[v]));
    // A file already at SchemaVersion only commits an empty transaction.
    if (ok && from < SchemaVersion)
        ok = FDb.exec(QStringLiteral("PRAGMA user_version=%1").arg(SchemaVersion));
    if (!ok || !FDb.exec(QStringLiteral("COMMIT")))
        return failed();
    return Usable;
}

bool ResultsStore::moveAside(Check why)
{
    // The connection must be closed before the file is renamed or locked alone.
    FDb.close();
    FCanSave = false;
    // Another running game has it open: moved now, it would write on into the file aside.
    if (!holdAlone()) {
        close();
        FProblem = QStringLiteral("Tuloksia ei voi tallentaa, koska tulostiedosto %1 on %2, ja toinen käynnissä "
                                  "oleva Kelmos käyttää sitä. Se siirretään syrjään, kun muut Kelmokset on suljettu.")
                       .arg(QDir::toNativeSeparators(FPath),
                            why == Foreign ? QStringLiteral("jonkin muun ohjelman tietokanta") : QStringLiteral("vioittunut"));
        return false;
    }
    // Aside names carry the UTC time to the second; a clash adds a counter, giving
    // name.broken-STAMP-2, then -3 and so on.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = FPath + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = FPath + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(FPath, aside)) {
        close();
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
    // Turns the exclusive hold back into a shared one, so other runs may open the new file.
    holdShared();
    const QString name = QFileInfo(aside).fileName();
    FNotice = why == Foreign
        ? QStringLiteral("Tulostiedoston paikalla oli jonkin muun ohjelman tietokanta. Se siirrettiin "
                         "muuttamattomana nimelle %1, ja tulokset kirjataan tästä lähtien uuteen tiedostoon.").arg(name)
        : QStringLiteral("Tulostiedosto oli vioittunut. Se siirrettiin nimelle %1, ja tulokset "
                         "kirjataan tästä lähtien uuteen tiedostoon.").arg(name);
    return true;
}

void ResultsStore::cannotSave(int resultCode)
{
    FProblem = QStringLiteral("Tuloksia ei voi tallentaa: %1.").arg(SqliteReason::finnish(resultCode));
}

void ResultsStore::cannotWriteFolder(int errorNumber)
{
    FProblem = QStringLiteral("Uusia tuloksia ei voi tallentaa, koska kansioon %1 ei voi kirjoittaa: %2. "
                              "Jo tallennetut tulokset näkyvät silti.")
                   .arg(QDir::toNativeSeparators(FFolder), SqliteReason::system(errorNumber));
}

void ResultsStore::newerVersion()
{
    FProblem = QStringLiteral("Tuloksia ei voi tallentaa, koska tulostiedoston %1 on kirjoittanut Kelmoksen "
                              "uudempi versio. Tämä versio ei muuta sitä: peli jatkuu, mutta sen tuloksia ei tallenneta.")
                   .arg(QDir::toNativeSeparators(FPath));
}

bool ResultsStore::record(const GameRecord &game)
{
    // A store that could not be written is tried again at every game.
    if (!FCanSave && !open())
        return false;
    if (tryRecord(game))
        return true;
    // A file that went bad since it was opened: aside with it, and this game into a new one.
    if (SqliteReason::isDamaged(FDb.resultCode()) && moveAside(Broken) && open())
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
    // Locks for writing before reading the version, so no newer run can change the file between
    // that check and the inserts.
    if (!FDb.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        cannotSave(FDb.resultCode());
        return false;
    }
    // A newer version may have taken the file over since it was opened.
    if (userVersion() > SchemaVersion) {
        FDb.exec(QStringLiteral("ROLLBACK"));
        close();
        newerVersion();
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
    // An invalid statement failed in prepare, so the code comes from the connection.
    if (!insert.isValid())
        return failed(FDb.resultCode());
    if (!insert.run())
        return failed(insert.resultCode());

    // RETURNING gives the word's id whether the row was inserted or updated; run with ?5 set
    // replaces the stored run, otherwise adds to it: stored 3 and runAfter 2 give 5, or 2 when the
    // run was broken.
    SqliteStatement word = FDb.prepare(QStringLiteral(
        "INSERT INTO words (suomi, svenska, english, run, hits, misses) VALUES (?1, ?2, ?3, ?4, ?6, ?7) "
        "ON CONFLICT (suomi, svenska, english) DO UPDATE SET "
        "run = CASE WHEN ?5 THEN excluded.run ELSE words.run + excluded.run END, "
        "hits = words.hits + excluded.hits, misses = words.misses + excluded.misses RETURNING id"));
    // coalesce keeps the earlier last_hit or last_miss when this game bound NULL for it, so times
    // are only moved forward.
    SqliteStatement attempts = FDb.prepare(QStringLiteral(
        "INSERT INTO word_attempts (word, kieli, answer_kieli, hits, misses, last_hit, last_miss) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (word, kieli, answer_kieli) DO UPDATE SET "
        "hits = hits + excluded.hits, misses = misses + excluded.misses, "
        "last_hit = coalesce(excluded.last_hit, last_hit), last_miss = coalesce(excluded.last_miss, last_miss)"));
    if (!word.isValid() || !attempts.isValid())
        return failed(FDb.resultCode());
    for (const GameRecord::Attempt &y : game.attempts) {
        // The first three entries of the row fill suomi, svenska and english in that order.
        for (int i = 0; i < 3; ++i)
            word.bind(i + 1, y.row.value(i));
        word.bind(4, qint64(y.runAfter)).bind(5, qint64(y.runBroken ? 1 : 0));
        word.bind(6, qint64(y.hits)).bind(7, qint64(y.misses));
        if (word.step() != SqliteStatement::Row)
            return failed(word.resultCode());
        const qint64 id = word.int64(0);
        // Reset after reading the id, so the same statement can be bound and stepped for the next
        // word.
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
    // Everything from the game row to the last attempt is committed together or rolled back
    // together.
    if (!FDb.exec(QStringLiteral("COMMIT")))
        return failed(FDb.resultCode());
    // A successful save also clears the message left by an earlier failure.
    FProblem.clear();
    return true;
}

QVector<ResultsStore::Game> ResultsStore::best(const QString &listName, const QString &fingerprint,
                                          const QString &level, int count, bool dictation)
{
    QVector<Game> games;
    // Ties in score go to the earlier game through id; count limits the rows, and only games of
    // the same dictation mode are compared.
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
    // Ordered by id, which is the order the games were recorded, the order the progress chart
    // draws them in.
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
    // 0 when the query gives no row.
    return query.step() == SqliteStatement::Row ? query.int64(0) : 0;
}

QVector<ResultsStore::Miss> ResultsStore::mostMissed(int count)
{
    QVector<Miss> words;
    // Same order as the words_missed index, and only missed words, as in that index's condition.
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
    // Column 14 is dictation and 13 the ending, which is why the header puts the dictation heading
    // before the ending one.
    SqliteStatement query = FDb.prepare(QStringLiteral(
        "SELECT id, started_ms, played_ms, level, kieli, answer_kieli, list_name, list_fingerprint, "
        "score, words_hit, chars_hit, misses, chars_per_minute, ended, dictation FROM games ORDER BY id"));
    if (!query.isValid())
        return false;
    auto line = [out](const QStringList &fields) {
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        // Each line is UTF-8 ending in CRLF; a short write makes the lambda return false, which
        // stops the loop.
        const QByteArray bytes = (quoted.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
        return out->write(bytes) == bytes.size();
    };
    bool ok = line({QStringLiteral("peli"), QStringLiteral("alkoi (UTC)"), QStringLiteral("kesto (s)"),
                    QStringLiteral("taso"), QStringLiteral("kieli"), QStringLiteral("vastauskieli"),
                    QStringLiteral("sanalista"), QStringLiteral("listan tunniste"), QStringLiteral("pisteet"),
                    QStringLiteral("sanoja"), QStringLiteral("merkkejä"), QStringLiteral("hudit"),
                    QStringLiteral("merkkiä minuutissa"), QStringLiteral("sanelu"), QStringLiteral("päättyi")});
    SqliteStatement::Step step = SqliteStatement::Done;
    while (ok && (step = query.step()) == SqliteStatement::Row) {
        const qint64 answer = query.int64(5);
        // played_ms is shown in seconds with one decimal: 65432 ms becomes 65.4; a negative answer
        // language gives an empty cell, and an empty list name a fixed label.
        ok = line({QString::number(query.int64(0)),
                   isoTime(QDateTime::fromMSecsSinceEpoch(query.int64(1), QTimeZone::utc())),
                   QString::number(query.int64(2) / 1000.0, 'f', 1), query.text(3),
                   languageName(query.int64(4)), answer < 0 ? QString() : languageName(answer),
                   query.text(6).isEmpty() ? QStringLiteral("pelin omat sanat") : query.text(6),
                   query.text(7), QString::number(query.int64(8)), QString::number(query.int64(9)),
                   QString::number(query.int64(10)), QString::number(query.int64(11)),
                   QString::number(query.real(12), 'f', 1),
                   query.int64(14) ? QStringLiteral("kyllä") : QStringLiteral("ei"), GameRecord::howText(query.text(13))});
    }
    // True only when every line was written and the query ran to its end; an SQLite error midway
    // returns false.
    return ok && step == SqliteStatement::Done;
}

// Hashes the file's contents, so the same list under another path gets the same fingerprint.
QString ResultsStore::fingerprint(const QString &file)
{
    // The same hash the import makes of a list, so either may name it.
    return ContentHash::ofFile(file);
}
