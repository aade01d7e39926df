/*
 * Reads a word list, either a text list or an SQLite word database, through a WordCleaner, counts
 * what was kept and left out into a WordImport::Report, and writes the kept rows through a
 * WordDbWriter when one is given. Import holds the report, the cleaner and the last progress told.
 * run() first makes sure the file can be opened, then picks readDatabase() or readText() by the
 * SQLite header; both feed rows through take() and end in finish(). importInto() wraps an Import
 * around a writer and then discards, stores or commits by how the reading ended. prepareForGame()
 * hashes the list first, reuses the cache when it loads, and otherwise imports into the cache's
 * database with the progress split between hashing and reading.
 */
#include "WordImport.h"

#include "ContentHash.h"
#include "ImportCache.h"
#include "LocalPath.h"
#include "SqliteDatabase.h"
#include "SqliteReason.h"
#include "WordCleaner.h"
#include "WordDbReader.h"
#include "WordDbWriter.h"
#include "WordListReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// "1 rivi", "3 riviä"
QString rows(qint64 n)
{
    return n == 1 ? QStringLiteral("1 rivi") : QStringLiteral("%1 riviä").arg(n);
}

QString moreLeftOut(qint64 n)
{
    return n == 1 ? QStringLiteral("… ja yksi muu rivi jätettiin pois.")
                  : QStringLiteral("… ja %1 muuta riviä jätettiin pois.").arg(n);
}

// Why FILE cannot be opened at all; "" when it can. By the bytes of its name, as a name
// that is not UTF-8 does not survive Qt's own conversion.
QString openProblem(const QString &file, QFile &f)
{
    const QByteArray path = LocalPath::toBytes(file);
    struct stat info;
    // stat() follows symbolic links, so a link to a missing file fails with ENOENT; errno is kept
    // at once because the lstat() below may change it.
    if (::stat(path.constData(), &info) != 0) {
        const int error = errno;
        struct stat link;
        switch (error) {
        case ENOENT:
            // lstat() looks at the link itself, so it succeeds here only when the name is a link
            // whose target is missing.
            if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                return QStringLiteral("Tiedostoa ei ole olemassa: symbolinen linkki osoittaa tiedostoon, jota ei ole.");
            return QStringLiteral("Tiedostoa ei ole olemassa.");
        case ENOTDIR:
            return QStringLiteral("Tiedostoa ei ole olemassa: jokin sen polun kansioista on tiedosto.");
        case ELOOP:
            return QStringLiteral("Tiedostoa ei voi avata: sen symboliset linkit kiertävät kehää.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Tiedostoa ei voi avata: sen kansioon ei ole pääsyoikeutta.");
        case ENAMETOOLONG:
            return QStringLiteral("Tiedostoa ei voi avata: sen nimi on liian pitkä.");
        default:
            return QStringLiteral("Tiedostoa ei voi avata: %1.").arg(SqliteReason::system(error));
        }
    }
    // Directories and other non-regular files are turned away before any open is tried.
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("Tämä on kansio, ei sanalista.");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("Tämä ei ole tavallinen tiedosto, joten sitä ei lueta sanalistana.");
    // errno right after the failed open is taken as the reason.
    if (!LocalPath::openReadOnly(f, file)) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return QStringLiteral("Tiedostoa ei voi avata: sen lukuoikeus puuttuu.");
        return QStringLiteral("Tiedostoa ei voi avata: %1.").arg(SqliteReason::system(error));
    }
    // An empty answer means F is now open for reading; run() peeks at it and readText() reads from
    // it.
    return QString();
}

// An SQLite list tells its progress this often, in rows: rarely enough to cost nothing.
constexpr qint64 ProgressRows = 4096;

// The game's import first hashes the list, then reads it: thousandths of the whole that
// the hashing takes, far quicker than the reading.
constexpr int HashShare = 100;

// PROGRESS heard over one part of the whole, from FIRST to LAST thousandths.
WordImport::Progress part(const WordImport::Progress &progress, int first, int last)
{
    // No callback gives an empty Progress, so callers can keep testing it as a bool.
    if (!progress)
        return {};
    // Maps 0..1000 onto FIRST..LAST with integer division: with first 100 and last 1000, permille
    // 500 gives 100 + 500 * 900 / 1000 = 550.
    return [progress, first, last](int permille) { return progress(first + permille * (last - first) / 1000); };
}

const QString &cancelledText()
{
    static const QString text = QStringLiteral("Sanalistan lukeminen keskeytettiin.");
    return text;
}

class Import
{
public:
    explicit Import(WordDbWriter *writer, const WordImport::Progress &progress = {})
        : FWriter(writer), FProgress(progress)
    {
    }

    // Past MaxListed a line is only counted, so leftOutCount() stays exact while the list stays
    // bounded.
    void leaveOut(qint64 line, const QString &reason)
    {
        if (FReport.leftOut.size() < WordImport::Report::MaxListed)
            FReport.leftOut << WordImport::LeftOut{line, reason};
        else
            ++FReport.notListed;
    }

    // One row as read; cleaned, then kept or left out.
    bool take(qint64 line, WordCleaner::Cells &row)
    {
        // A non-empty reason means the cleaner rejected the row; it is left out and reading goes
        // on, as true is returned.
        const QString reason = FCleaner.cleanRow(row, line);
        if (!reason.isEmpty()) {
            leaveOut(line, reason);
            return true;
        }
        // The writer is null for check(): rows are counted but not written. Only a failed write
        // returns false and stops the reading.
        if (FWriter && !FWriter->add(row)) {
            FReport.error = FWriter->errorString();
            FWriteFailed = true;
            return false;
        }
        // A row ("kissa", "", "cat") sets bits 0 and 2, so languages becomes 5.
        for (int i = 0; i < int(row.size()); ++i) {
            if (!row[i].isEmpty())
                FReport.languages |= 1u << i;
        }
        ++FReport.kept;
        return true;
    }

    // Tells PERMILLE; false, with the report cancelled, once the progress callback has
    // asked to stop.
    bool tell(int permille)
    {
        // Once cancelled, every later telling answers false, so a reader that asks again still
        // sees the stop.
        if (FReport.cancelled)
            return false;
        FPermille = permille;
        // A false from the callback becomes a cancel, which sets the report's error.
        if (!FProgress || FProgress(permille))
            return true;
        cancel();
        return false;
    }

    // True when the progress callback asks to stop, asked between two of its tellings.
    bool stopAsked() { return !tell(FPermille); }

    void cancel()
    {
        FReport.cancelled = true;
        FReport.error = cancelledText();
    }

    bool writeFailed() const { return FWriteFailed; }

    void readText(QFile &f)
    {
        WordListReader reader(&f, FReport.fileName);
        if (FProgress)
            reader.setProgress([this](int permille) { return tell(permille); });
        if (!reader.start()) {
            // A stop heard during start() has already set the cancel text, which the reader's
            // error must not replace.
            if (!FReport.cancelled)
                FReport.error = reader.errorString();
            return;
        }
        FCleaner.reserve(reader.estimatedRows());
        WordCleaner::Cells row;
        while (reader.readNext()) {
            // tell() may cancel from inside readNext(), so the check comes after each read.
            if (FReport.cancelled)
                return;
            // A line the reader could not split is left out under its own line number.
            if (!reader.problem().isEmpty()) {
                leaveOut(reader.lineNumber(), reader.problem());
                continue;
            }
            row = reader.cells();
            // False means the writer failed; take() has already put the writer's error in the
            // report.
            if (!take(reader.lineNumber(), row))
                return;
        }
        if (FReport.cancelled)
            return;
        // Notes and changes are set only when the list was read to its end.
        FReport.notes = reader.notes();
        FReport.changes = reader.changes();
        finish(reader.emptyReason());
    }

    void readDatabase(const QString &file)
    {
        WordDbReader reader(file);
        if (FProgress)
            reader.setStop([this] { return stopAsked(); });
        if (!reader.open()) {
            if (!FReport.cancelled)
                FReport.error = reader.errorString();
            return;
        }
        // The row count is taken only when progress is shown; -1 otherwise, which tells 0.
        const qint64 rows = FProgress ? reader.count() : -1;
        WordCleaner::Cells row;
        while (reader.readNext()) {
            // Every ProgressRows rows: with 10000 rows, row 4096 tells 4096 * 1000 / 10000 = 409,
            // capped at 1000.
            if (reader.rowNumber() % ProgressRows == 0 && FProgress
                && !tell(rows > 0 ? int(qMin(qint64(1000), reader.rowNumber() * 1000 / rows)) : 0))
                return;
            row = reader.cells();
            if (!take(reader.rowNumber(), row))
                return;
        }
        // A stop asked for by the progress callback has cancelled the import already.
        if (FReport.cancelled)
            return;
        // An error after the loop means the table was not read whole; finish() is skipped, so the
        // report stays unreadable.
        if (!reader.errorString().isEmpty()) {
            FReport.error = reader.errorString();
            return;
        }
        FReport.notes = reader.notes();
        // Every note of a word database counts as a change.
        FReport.changes = FReport.notes;
        finish(QStringLiteral("Sanataulussa ”kelmos” ei ole yhtään riviä."));
    }

    void finish(const QString &emptyReason)
    {
        // The cleaner's notes go into both lists, after those of the reader.
        const QStringList cleaned = FCleaner.notes();
        FReport.notes += cleaned;
        FReport.changes += cleaned;
        // Readable only when a row was kept. With none kept, an empty list gets the reader's
        // reason and a list with 3 lines left out gets "kaikki 3 riviä jätettiin pois".
        if (FReport.kept > 0)
            FReport.readable = true;
        else if (FReport.leftOutCount() == 0)
            FReport.error = emptyReason;
        else
            FReport.error = QStringLiteral("Listasta ei voitu ottaa yhtään riviä: kaikki %1 jätettiin pois.")
                                .arg(rows(FReport.leftOutCount()));
    }

    WordImport::Report run(const QString &file)
    {
        FReport.fileName = file;
        QFile f;
        // openProblem() opens F when it answers empty.
        FReport.error = openProblem(file, f);
        if (!FReport.error.isEmpty())
            return FReport;
        // peek() does not move the read position, so readText() still starts at the first byte. A
        // database is closed here because WordDbReader opens it by name.
        if (SqliteDatabase::hasFileHeader(f.peek(SqliteDatabase::FileHeaderSize))) {
            f.close();
            readDatabase(file);
        } else {
            readText(f);
        }
        return FReport;
    }

    WordImport::Report &report() { return FReport; }

private:
    WordDbWriter *FWriter;
    WordImport::Progress FProgress;
    WordCleaner FCleaner;
    WordImport::Report FReport;
    int FPermille = 0;
    bool FWriteFailed = false;
};

bool sameFile(const QString &a, const QString &b)
{
    // Both must exist, as canonicalFilePath() of a missing file is empty; a database not yet made
    // is therefore never the list.
    const QFileInfo x(a);
    const QFileInfo y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

// Reads FILE into the database WRITER makes. The database is kept only when the list is
// usable and STORE, given the open database, has added what goes with it; when STORE
// fails, WRITEFAILURE (without its full stop) says what could not be done.
// WRITEFAILED, when given, tells whether the database rather than the list failed.
using StoreWith = std::function<bool(WordDbWriter &, const WordImport::Report &)>;
WordImport::Report importInto(const QString &file, WordDbWriter &writer, const StoreWith &store = {},
                              const QString &writeFailure = QString(),
                              const WordImport::Progress &progress = {}, bool *writeFailed = nullptr)
{
    // When the writer cannot open, the report holds only the name and the error, so its exit code
    // is 2.
    Import import(&writer, progress);
    if (!writer.open()) {
        import.report().fileName = file;
        import.report().error = writer.errorString();
        if (writeFailed)
            *writeFailed = true;
        return import.report();
    }
    WordImport::Report report = import.run(file);
    // A cancelled import is made unreadable even with rows kept, so no caller uses it.
    if (report.cancelled) {
        report.readable = false;
        writer.discard();
    } else if (report.exitCode() == 2) {
        writer.discard();
        if (writeFailed)
            *writeFailed = import.writeFailed();
    } else if (store && !store(writer, report)) {
        // SQLite's reason in Finnish, as the writer's own failures give theirs.
        const QString reason = writer.database().errorText();
        report.readable = false;
        // With writeFailure "X" and reason "Y" this gives "X: Y."; with no reason, "X.".
        report.error = reason.isEmpty() ? writeFailure + QLatin1Char('.')
                                        : QStringLiteral("%1: %2.").arg(writeFailure, reason);
        writer.discard();
        if (writeFailed)
            *writeFailed = true;
    } else if (!writer.commit()) {
        report.readable = false;
        report.error = writer.errorString();
        if (writeFailed)
            *writeFailed = true;
    }
    return report;
}

} // namespace

bool WordImport::Report::readAsWritten() const
{
    // Cancelled, changed or partly left out lists all answer false.
    return readable && !cancelled && changes.isEmpty() && leftOutCount() == 0;
}

int WordImport::Report::exitCode() const
{
    // Unreadable gives 2, a full read 0, any line left out 1.
    if (!readable)
        return 2;
    return leftOutCount() == 0 ? 0 : 1;
}

namespace {

// What became of the list, in one sentence: rows kept and left out, or why none.
QString headline(const WordImport::Report &report)
{
    if (!report.readable)
        return report.error;
    if (report.leftOutCount() == 0)
        return report.kept == 1 ? QStringLiteral("Listan ainoa rivi otettiin.")
                                : QStringLiteral("Kaikki %1 otettiin.").arg(rows(report.kept));
    // The left-out count is written as a bare number after the "rows" word of the kept count.
    return QStringLiteral("%1 otettiin, %2 jätettiin pois.").arg(rows(report.kept)).arg(report.leftOutCount());
}

} // namespace

QString WordImport::Report::summary(int firstLines) const
{
    // Changes are shown only for a readable list; an unreadable one has just its error.
    QStringList lines{headline(*this)};
    if (readable)
        lines += changes;
    for (int i = 0; i < leftOut.size() && i < firstLines; ++i)
        lines << QStringLiteral("Rivi %1: %2.").arg(leftOut.at(i).line).arg(leftOut.at(i).reason);
    // rest counts listed lines beyond firstLines and unlisted ones alike: 8 listed, 0 unlisted,
    // firstLines 5 gives 3.
    const qint64 rest = leftOutCount() - qMin<qint64>(firstLines, leftOut.size());
    // With firstLines 0 only the headline and changes appear.
    if (rest > 0 && firstLines > 0)
        lines << moreLeftOut(rest);
    return lines.join(QLatin1Char('\n'));
}

// Compiler style: "file: note" and "file:line: reason".
QString WordImport::Report::text() const
{
    QStringList lines;
    // Unlike summary(), every listed line is written, and the text ends in a newline.
    lines << QStringLiteral("%1: %2").arg(fileName, headline(*this));
    for (const QString &note : notes)
        lines << QStringLiteral("%1: %2").arg(fileName, note);
    for (const LeftOut &left : leftOut)
        lines << QStringLiteral("%1:%2: %3").arg(fileName).arg(left.line).arg(left.reason);
    if (notListed > 0)
        lines << QStringLiteral("%1: %2").arg(fileName, moreLeftOut(notListed));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

WordImport::Report WordImport::check(const QString &file)
{
    // No writer: the list is read and cleaned, and nothing is written.
    return Import(nullptr).run(file);
}

WordImport::Report WordImport::build(const QString &file, const QString &database)
{
    // Checked before the writer exists, so no temporary file is made beside the list.
    if (sameFile(file, database)) {
        Report report;
        report.fileName = file;
        report.error = QStringLiteral("Tietokanta ei voi korvata listaa, josta se tehdään.");
        return report;
    }
    WordDbWriter writer(database);
    return importInto(file, writer);
}

unsigned WordImport::languagesOf(const QString &file)
{
    // Read-only, and the "kelmos" table must be readable; either failure gives 0.
    SqliteDatabase db;
    SqliteDatabase::Table table;
    if (!db.open(file, SqliteDatabase::ReadOnly)
        || db.findTable(WordDbReader::tableName(), table) != SqliteDatabase::Table::Readable)
        return 0;
    unsigned found = 0;
    // Each column stops at its first word; only a column without any is read through.
    for (int i = 0; i < table.columns.size() && i < 3; ++i) {
        // CAST makes numbers count as words, and trim() makes cells of only spaces count as empty;
        // names are quoted as identifiers.
        SqliteStatement any = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE "
                                                        "trim(CAST(%2 AS TEXT)) <> '')")
                                             .arg(SqliteDatabase::quoteIdentifier(table.name),
                                                  SqliteDatabase::quoteIdentifier(table.columns.at(i))));
        // A statement that gives no row leaves its bit clear.
        if (any.step() == SqliteStatement::Row && any.int64(0) != 0)
            found |= 1u << i;
    }
    return found;
}

WordImport::GameList WordImport::prepareForGame(const QString &file, const QString &dataDir,
                                                const Progress &progress)
{
    GameList result;
    result.report.fileName = file;
    QFile f;
    // The same open check as the reading, so an unopenable list is not hashed; F is closed since
    // hashing opens the file by name.
    result.report.error = openProblem(file, f);
    if (!result.report.error.isEmpty())
        return result;
    f.close();

    // The hash decides whether the copy there is still the list's, and is the list's
    // fingerprint; a list that cannot be hashed is read anyway, and not kept.
    bool cancelled = false;
    const WordImport::Progress hashing = part(progress, 0, HashShare);
    // cancelled keeps the callback's own answer, so a stop is told apart from a hash that failed
    // otherwise.
    result.contentHash = ContentHash::ofFile(file, hashing ? [&hashing, &cancelled](int permille) {
        cancelled = !hashing(permille);
        return !cancelled;
    } : std::function<bool(int)>());
    if (cancelled) {
        result.report.cancelled = true;
        result.report.error = cancelledText();
        return result;
    }
    const ImportCache cache(file, dataDir, result.contentHash);
    // On a hit the stored report is reused, and its languages come from the cached database
    // itself.
    if (cache.load(result.report)) {
        result.report.languages = languagesOf(cache.databasePath());
        result.database = cache.databasePath();
        result.table = WordDbReader::tableName();
        return result;
    }
    // A folder that cannot be made sets folderFailed, as the list itself may be fine.
    if (!QDir().mkpath(dataDir)) {
        result.report.error = QStringLiteral("Sanalistojen kansiota %1 ei voi luoda.").arg(dataDir);
        result.folderFailed = true;
        return result;
    }
    WordDbWriter writer(cache.databasePath());
    // The cache stores the report into the new database before commit, and the reading's progress
    // goes on from HashShare to 1000.
    result.report = importInto(
        file, writer,
        [&cache](WordDbWriter &w, const WordImport::Report &report) { return cache.store(w.database(), report); },
        QStringLiteral("Sanalistan tietokantaa ei voi kirjoittaa kansioon %1").arg(dataDir),
        part(progress, HashShare, 1000), &result.folderFailed);
    // The database and table are given only for a readable list, so an empty database path means
    // the list cannot be used.
    if (!result.report.readable)
        return result;
    result.database = cache.databasePath();
    result.table = WordDbReader::tableName();
    return result;
}
