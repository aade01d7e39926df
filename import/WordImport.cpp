#include "WordImport.h"

#include "ImportCache.h"
#include "LocalPath.h"
#include "SqliteDatabase.h"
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

const QByteArray SqliteMagic("SQLite format 3\0", 16);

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
    struct stat info;
    if (::stat(LocalPath::toBytes(file).constData(), &info) != 0)
        return QStringLiteral("Tiedostoa ei ole olemassa.");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("Tämä on kansio, ei sanalista.");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("Tämä ei ole tavallinen tiedosto, joten sitä ei lueta sanalistana.");
    if (!LocalPath::openReadOnly(f, file)) {
        return errno == EACCES || errno == EPERM ? QStringLiteral("Tiedostoa ei voi avata: sen lukuoikeus puuttuu.")
                                                 : QStringLiteral("Tiedostoa ei voi avata.");
    }
    return QString();
}

// Progress is told this often, in rows: rarely enough to cost nothing.
constexpr qint64 ProgressRows = 4096;

class Import
{
public:
    explicit Import(WordDbWriter *writer, const WordImport::Progress &progress = {})
        : FWriter(writer), FProgress(progress)
    {
    }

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
        const QString reason = FCleaner.cleanRow(row, line);
        if (!reason.isEmpty()) {
            leaveOut(line, reason);
            return true;
        }
        if (FWriter && !FWriter->add(row)) {
            FReport.error = FWriter->errorString();
            FWriteFailed = true;
            return false;
        }
        for (int i = 0; i < int(row.size()); ++i) {
            if (!row[i].isEmpty())
                FReport.languages |= 1u << i;
        }
        ++FReport.kept;
        return true;
    }

    // False once the progress callback has asked to stop. SOURCE, when given, tells the
    // share done; it is asked only when progress is told, since its size costs a system call.
    bool goOn(qint64 row, const QIODevice *source = nullptr)
    {
        if (!FProgress || row % ProgressRows != 0)
            return true;
        const qint64 whole = source ? source->size() : 0;
        const qint64 done = source ? source->pos() : 0;
        if (FProgress(whole > 0 ? int(qBound(qint64(0), done * 1000 / whole, qint64(1000))) : 0))
            return true;
        FReport.cancelled = true;
        FReport.error = QStringLiteral("Sanalistan lukeminen keskeytettiin.");
        return false;
    }

    bool writeFailed() const { return FWriteFailed; }

    void readText(QFile &f)
    {
        WordListReader reader(&f, FReport.fileName);
        if (!reader.start()) {
            FReport.error = reader.errorString();
            return;
        }
        FCleaner.reserve(reader.estimatedRows());
        WordCleaner::Cells row;
        qint64 records = 0;
        while (reader.readNext()) {
            if (!goOn(++records, &f))
                return;
            if (!reader.problem().isEmpty()) {
                leaveOut(reader.lineNumber(), reader.problem());
                continue;
            }
            row = reader.cells();
            if (!take(reader.lineNumber(), row))
                return;
        }
        FReport.notes = reader.notes();
        finish(reader.emptyReason());
    }

    void readDatabase(const QString &file)
    {
        WordDbReader reader(file);
        if (!reader.open()) {
            FReport.error = reader.errorString();
            return;
        }
        WordCleaner::Cells row;
        while (reader.readNext()) {
            if (!goOn(reader.rowNumber()))
                return;
            row = reader.cells();
            if (!take(reader.rowNumber(), row))
                return;
        }
        if (!reader.errorString().isEmpty()) {
            FReport.error = reader.errorString();
            return;
        }
        finish(QStringLiteral("Sanataulussa ”kelmos” ei ole yhtään riviä."));
    }

    void finish(const QString &emptyReason)
    {
        FReport.notes += FCleaner.notes();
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
        QFile f(file);
        FReport.error = openProblem(file, f);
        if (!FReport.error.isEmpty())
            return FReport;
        if (f.peek(SqliteMagic.size()) == SqliteMagic) {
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
    bool FWriteFailed = false;
};

bool sameFile(const QString &a, const QString &b)
{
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
    Import import(&writer, progress);
    if (!writer.open()) {
        import.report().fileName = file;
        import.report().error = writer.errorString();
        if (writeFailed)
            *writeFailed = true;
        return import.report();
    }
    WordImport::Report report = import.run(file);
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

QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

int WordImport::Report::exitCode() const
{
    if (!readable)
        return 2;
    return leftOutCount() == 0 ? 0 : 1;
}

QString WordImport::Report::summary(int firstLines) const
{
    QStringList lines;
    if (!readable)
        lines << error;
    else if (leftOutCount() == 0)
        lines << (kept == 1 ? QStringLiteral("Listan ainoa rivi otettiin.")
                            : QStringLiteral("Kaikki %1 otettiin.").arg(rows(kept)));
    else
        lines << QStringLiteral("%1 otettiin, %2 jätettiin pois.").arg(rows(kept)).arg(leftOutCount());
    for (int i = 0; i < leftOut.size() && i < firstLines; ++i)
        lines << QStringLiteral("Rivi %1: %2.").arg(leftOut.at(i).line).arg(leftOut.at(i).reason);
    const qint64 rest = leftOutCount() - qMin<qint64>(firstLines, leftOut.size());
    if (rest > 0 && firstLines > 0)
        lines << moreLeftOut(rest);
    return lines.join(QLatin1Char('\n'));
}

// Compiler style: "file: note" and "file:line: reason".
QString WordImport::Report::text() const
{
    QStringList lines;
    lines << QStringLiteral("%1: %2").arg(fileName, summary(0));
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
    return Import(nullptr).run(file);
}

WordImport::Report WordImport::build(const QString &file, const QString &database)
{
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
    SqliteDatabase db;
    SqliteDatabase::Table table;
    if (!db.open(file, SqliteDatabase::ReadOnly)
        || db.findTable(WordDbReader::tableName(), table) != SqliteDatabase::Table::Readable)
        return 0;
    unsigned found = 0;
    // Each column stops at its first word; only a column without any is read through.
    for (int i = 0; i < table.columns.size() && i < 3; ++i) {
        SqliteStatement any = db.prepare(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE "
                                                        "trim(CAST(%2 AS TEXT)) <> '')")
                                             .arg(quoted(table.name), quoted(table.columns.at(i))));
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
    QFile f(file);
    result.report.error = openProblem(file, f);
    if (!result.report.error.isEmpty())
        return result;
    f.close();

    const ImportCache cache(file, dataDir);
    if (cache.load(result.report)) {
        result.report.languages = languagesOf(cache.databasePath());
        result.database = cache.databasePath();
        result.table = WordDbReader::tableName();
        return result;
    }
    if (!QDir().mkpath(dataDir)) {
        result.report.error = QStringLiteral("Sanalistojen kansiota %1 ei voi luoda.").arg(dataDir);
        result.folderFailed = true;
        return result;
    }
    WordDbWriter writer(cache.databasePath());
    result.report = importInto(
        file, writer,
        [&cache](WordDbWriter &w, const WordImport::Report &report) { return cache.store(w.database(), report); },
        QStringLiteral("Sanalistan tietokantaa ei voi kirjoittaa kansioon %1").arg(dataDir), progress,
        &result.folderFailed);
    if (!result.report.readable)
        return result;
    result.database = cache.databasePath();
    result.table = WordDbReader::tableName();
    return result;
}
