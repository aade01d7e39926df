// The results at a game's end and in the Results window, on a store that already holds
// 10,000 games and 50,000 words: recording one game (one transaction), and opening the
// window until its first paint. Runs offscreen in a scratch folder.

#include "ResultsWindow.h"
#include "ResultsStore.h"
#include "GameRecorder.h"
#include "ProgressChart.h"

#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr int StoredGames = 10000;
constexpr int StoredWords = 50000;
constexpr int WordsPerGame = 40;

// The store, filled once for every benchmark of the run.
ResultsStore &filledStore()
{
    static QTemporaryDir dir;
    static std::unique_ptr<ResultsStore> store;
    if (store)
        return *store;
    store = std::make_unique<ResultsStore>(dir.path());
    if (!store->open())
        qFatal("%s", qPrintable(store->problem()));
    SqliteDatabase &db = store->database();
    db.exec(QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO words (suomi, svenska, english, run, hits, misses) "
        "SELECT 'sana' || i, 'ord' || i, 'word' || i, i % 4, i % 7, i % 3 FROM n;"
        "INSERT INTO word_attempts (word, kieli, answer_kieli, hits, misses, last_hit, last_miss) "
        "SELECT id, 0, -1, id % 7, id % 3, '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z' FROM words;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
        "INSERT INTO games (started_ms, played_ms, level, kieli, answer_kieli, list_name, list_fingerprint, "
        "score, words_hit, chars_hit, misses, chars_per_minute, ended) "
        "SELECT 1735689600000 + i * 2400000, 120000, 'Hacker', 0, -1, "
        "'', '', (i * 37) % 2000, 20, 120, 10, 60.0 + i % 50, 'gameover' FROM n;"
        "COMMIT;")
                .arg(StoredWords)
                .arg(StoredGames));
    return *store;
}

void BM_RecordGame(benchmark::State &state)
{
    ResultsStore &store = filledStore();
    GameRecorder recorder(&store);
    recorder.setup = [] { return GameRecorder::Setup{QStringLiteral("Hacker"), QString()}; };
    int round = 0;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A game of 40 words, half of them already stored, a few missed.
        for (int w = 0; w < WordsPerGame; ++w) {
            const int n = w % 2 ? w * 997 % StoredWords : StoredWords + round * WordsPerGame + w;
            const QStringList row{QStringLiteral("sana%1").arg(n), QStringLiteral("ord%1").arg(n),
                                  QStringLiteral("word%1").arg(n)};
            recorder.hit(row, 0, -1, 5, 55 * (w + 1));
            if (w % 8 == 0)
                recorder.miss(row, 0, -1);
        }
        ++round;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        recorder.gameEnded(GameRecord::GameOver);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    if (recorder.unsaved() > 0)
        state.SkipWithError(qPrintable(store.problem()));
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_RecordGame)->Unit(benchmark::kMillisecond);

// Notes the first paint of the window's visible page.
class FirstPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void BM_ResultsWindowFirstPaint(benchmark::State &state)
{
    ResultsStore &store = filledStore();
    const auto selection = [] { return ResultsWindow::Selection{QString(), QString(), QStringLiteral("Hacker")}; };
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ResultsWindow window(&store, selection);
        FirstPaint paint;
        window.bestTable()->viewport()->installEventFilter(&paint);
        window.refresh();
        window.show();
        while (!paint.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ResultsWindowFirstPaint)->Unit(benchmark::kMillisecond);

// The progress page shown: every game of the list read and drawn.
void BM_ProgressPage(benchmark::State &state)
{
    ResultsStore &store = filledStore();
    ResultsWindow window(&store, [] { return ResultsWindow::Selection{QString(), QString(), QStringLiteral("Hacker")}; });
    window.refresh();
    window.show();
    QCoreApplication::processEvents();
    double reading = 0;
    double painting = 0;
    for (auto _ : state) {
        window.tabs()->setCurrentIndex(0);
        window.refresh();
        QElapsedTimer t;
        t.start();
        window.tabs()->setCurrentIndex(1);
        reading += double(t.nsecsElapsed()) / 1e6;
        t.restart();
        window.chart()->repaint();
        painting += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["games_in_chart"] = double(window.chart()->games().size());
    state.counters["read_ms"] = benchmark::Counter(reading, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(painting, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgressPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
