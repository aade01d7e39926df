// Importing a player's word list of a million rows: the whole import (read, clean, write the
// word database) must stay within a few seconds and a few megabytes more than at its start,
// and the imported list must open to its first word at once; a cancel ends it at once.
#include "ImportJob.h"
#include "Table.h"
#include "WordImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int Rows = 1000000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Three columns with some non-ASCII, as a real list has; written in pieces, not held.
QString bigList()
{
    static const QString path = folder().filePath(QStringLiteral("big.tsv"));
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray chunk;
        for (int i = 0; i < Rows; ++i) {
            chunk += QStringLiteral("sana%1 ä\tord%1 å\tword%1\n").arg(i).toUtf8();
            if (chunk.size() > (1 << 20)) {
                f.write(chunk);
                chunk.clear();
            }
        }
        f.write(chunk);
    }
    return path;
}

// The big list imported: the word database the game plays.
QString bigDatabase()
{
    static const QString path = folder().filePath(QStringLiteral("big.mdb"));
    if (!QFile::exists(path))
        WordImport::build(bigList(), path);
    return path;
}

long statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Lets VmHWM measure the peak from now on.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ImportMillionRows(benchmark::State &state)
{
    const QString list = bigList();
    const QString out = folder().filePath(QStringLiteral("big.mdb"));
    long growth = 0;
    qint64 kept = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusKb("VmRSS:");
        const WordImport::Report report = WordImport::build(list, out);
        growth = std::max(growth, statusKb("VmHWM:") - before);
        kept = report.kept;
    }
    state.counters["rows_kept"] = double(kept);
    state.counters["rss_growth_MB"] = double(growth) / 1024.0;
}
BENCHMARK(BM_ImportMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's import alone, on this thread: hashed, read into the data folder.
void BM_PrepareForGame(benchmark::State &state)
{
    const QString list = bigList();
    const QString data = folder().filePath(QStringLiteral("data"));
    for (auto _ : state) {
        QDir(data).removeRecursively();
        const WordImport::GameList game = WordImport::prepareForGame(list, data, [](int) { return true; });
        if (game.report.kept != Rows)
            state.SkipWithError("the list was not read whole");
    }
}
BENCHMARK(BM_PrepareForGame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's way: the import on its own thread while the event loop goes on. The longest
// time between two turns of the loop is the longest the window could stand still.
void BM_ImportBesideTheEventLoop(benchmark::State &state)
{
    const QString list = bigList();
    const QString data = folder().filePath(QStringLiteral("data"));
    qint64 longestPause = 0;
    long growth = 0;
    for (auto _ : state) {
        QDir(data).removeRecursively();
        resetPeak();
        const long before = statusKb("VmRSS:");
        ImportJob job(list, data, [] { return QString(); });
        QEventLoop loop;
        QObject::connect(&job, &ImportJob::finished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer beat;
        beat.setInterval(1);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestPause = std::max(longestPause, now - last);
            last = now;
        });
        clock.start();
        beat.start();
        job.start();
        loop.exec();
        growth = std::max(growth, statusKb("VmHWM:") - before);
        if (job.result().report.kept != Rows)
            state.SkipWithError("the list was not read whole");
    }
    state.counters["longest_pause_ms"] = double(longestPause);
    state.counters["rss_growth_MB"] = double(growth) / 1024.0;
}
BENCHMARK(BM_ImportBesideTheEventLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenImportedFirstWord(benchmark::State &state)
{
    const QString out = bigDatabase();
    for (auto _ : state) {
        Table t;
        t.setSource(out, QStringLiteral("kelmos"));
        t.setActive(true);
        benchmark::DoNotOptimize(t.field(0));
    }
}
BENCHMARK(BM_OpenImportedFirstWord)->Unit(benchmark::kMillisecond);

// Cancel, from the click to the job's end, at a moment well inside the work: while a huge
// file is hashed, while a million rows are read, while a word database is read.
QString cancelList(int kind)
{
    if (kind == 1)
        return bigList();
    if (kind == 2)
        return bigDatabase();
    const QString path = folder().filePath(QStringLiteral("huge.tsv"));
    if (!QFile::exists(path)) {
        // Read as zeroes, stored as nothing.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.resize(qint64(8) << 30);
    }
    return path;
}

void BM_CancelToEnd(benchmark::State &state, int kind)
{
    const QString list = cancelList(kind);
    const QString data = folder().filePath(QStringLiteral("data"));
    qint64 worstUs = 0;
    for (auto _ : state) {
        QDir(data).removeRecursively();
        ImportJob job(list, data, [] { return QString(); });
        QEventLoop loop;
        QElapsedTimer sinceCancel;
        qint64 tookUs = -1;
        QObject::connect(&job, &ImportJob::finished, &loop, [&] {
            if (sinceCancel.isValid())
                tookUs = sinceCancel.nsecsElapsed() / 1000;
            loop.quit();
        });
        QTimer::singleShot(400, &loop, [&] {
            sinceCancel.start();
            job.cancel();
        });
        job.start();
        loop.exec();
        if (tookUs < 0 || !job.result().report.cancelled) {
            state.SkipWithError("the job ended before the cancel");
            break;
        }
        state.SetIterationTime(double(tookUs) / 1e6);
        worstUs = std::max(worstUs, tookUs);
    }
    state.counters["worst_ms"] = double(worstUs) / 1000.0;
}
BENCHMARK_CAPTURE(BM_CancelToEnd, hashing, 0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_CancelToEnd, readingRows, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_CancelToEnd, readingDatabase, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
