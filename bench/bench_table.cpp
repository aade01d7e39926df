// Opening a large word table and walking it: the first word must come at once, and the
// walk must not pull the table into memory.
#include "SqliteDatabase.h"
#include "Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int Rows = 1000000;

QString bigTable()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath("big.db");
    if (!QFile::exists(path)) {
        SqliteDatabase db;
        db.open(path, SqliteDatabase::Create);
        db.exec("CREATE TABLE kelmos (suomi TEXT, svenska TEXT, english TEXT); BEGIN");
        SqliteStatement insert = db.prepare("INSERT INTO kelmos VALUES (?1, ?2, ?3)");
        for (int i = 0; i < Rows; ++i) {
            insert.bind(1, QStringLiteral("sana%1").arg(i))
                .bind(2, QStringLiteral("ord%1").arg(i))
                .bind(3, QStringLiteral("word%1").arg(i))
                .run();
        }
        db.exec("COMMIT");
    }
    return path;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

void BM_OpenAndFirstWord(benchmark::State &state)
{
    const QString path = bigTable();
    for (auto _ : state) {
        Table t;
        t.setSource(path, "kelmos");
        t.setActive(true);
        benchmark::DoNotOptimize(t.field(0));
    }
}
BENCHMARK(BM_OpenAndFirstWord)->Unit(benchmark::kMillisecond);

void BM_WalkAllRows(benchmark::State &state)
{
    const QString path = bigTable();
    long growth = 0;
    for (auto _ : state) {
        const long before = residentKb();
        Table t;
        t.setSource(path, "kelmos");
        t.setActive(true);
        long peak = before;
        int n = 0;
        while (!t.eof()) {
            benchmark::DoNotOptimize(t.field(0));
            t.next();
            if (++n % 100000 == 0)
                peak = std::max(peak, residentKb());
        }
        growth = std::max(growth, peak - before);
    }
    state.counters["rss_growth_kB"] = double(growth);
}
BENCHMARK(BM_WalkAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
