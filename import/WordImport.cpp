#include "WordImport.h"

#include "ImportCache.h"
#include "WordCleaner.h"
#include "WordDbReader.h"
#include "WordDbWriter.h"
#include "WordListReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

const QString WordTable = QStringLiteral("kelmos");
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

// Why FILE cannot be opened at all; "" when it can.
QString openProblem(const QString &file, QFile &f)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("Tiedostoa ei ole olemassa.");
    if (info.isDir())
        return QStringLiteral("Tämä on kansio, ei sanalista.");
    if (!info.isFile())
        return QStringLiteral("Tämä ei ole tavallinen tiedosto, joten sitä ei lueta sanalistana.");
    if (!f.open(QIODevice::ReadOnly)) {
        return f.error() == QFileDevice::PermissionsError || !info.isReadable()
            ? QStringLiteral("Tiedostoa ei voi avata: sen lukuoikeus puuttuu.")
            : QStringLiteral("Tiedostoa ei voi avata.");
    }
    return QString();
}

class Import
{
public:
    explicit Import(WordDbWriter *writer)
        : FWriter(writer)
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
        const QString reason = FCleaner.cleanRow(row);
        if (!reason.isEmpty()) {
            leaveOut(line, reason);
            return true;
        }
        if (FWriter && !FWriter->add(row)) {
            FReport.error = FWriter->errorString();
            return false;
        }
        ++FReport.kept;
        return true;
    }

    void readText(QFile &f)
    {
        WordListReader reader(&f, FReport.fileName);
        if (!reader.start()) {
            FReport.error = reader.errorString();
            return;
        }
        FCleaner.reserve(reader.estimatedRows());
        WordCleaner::Cells row;
        while (reader.readNext()) {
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
    WordCleaner FCleaner;
    WordImport::Report FReport;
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
using StoreWith = std::function<bool(WordDbWriter &, const WordImport::Report &)>;
WordImport::Report importInto(const QString &file, WordDbWriter &writer, const StoreWith &store = {},
                              const QString &writeFailure = QString())
{
    Import import(&writer);
    if (!writer.open()) {
        import.report().fileName = file;
        import.report().error = writer.errorString();
        return import.report();
    }
    WordImport::Report report = import.run(file);
    if (report.exitCode() == 2) {
        writer.discard();
    } else if (store && !store(writer, report)) {
        // SQLite's reason in Finnish, as the writer's own failures give theirs.
        const QString reason = writer.database().errorText();
        report.readable = false;
        report.error = reason.isEmpty() ? writeFailure + QLatin1Char('.')
                                        : QStringLiteral("%1: %2.").arg(writeFailure, reason);
        writer.discard();
    } else if (!writer.commit()) {
        report.readable = false;
        report.error = writer.errorString();
    }
    return report;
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

WordImport::GameList WordImport::prepareForGame(const QString &file, const QString &dataDir)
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
        result.database = cache.databasePath();
        result.table = WordTable;
        return result;
    }
    if (!QDir().mkpath(dataDir)) {
        result.report.error = QStringLiteral("Sanalistojen kansiota %1 ei voi luoda.").arg(dataDir);
        return result;
    }
    WordDbWriter writer(cache.databasePath());
    result.report = importInto(
        file, writer,
        [&cache](WordDbWriter &w, const WordImport::Report &report) { return cache.store(w.database(), report); },
        QStringLiteral("Sanalistan tietokantaa ei voi kirjoittaa kansioon %1").arg(dataDir));
    if (!result.report.readable)
        return result;
    result.database = cache.databasePath();
    result.table = WordTable;
    return result;
}
