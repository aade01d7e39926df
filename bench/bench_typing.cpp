// From Enter in the input line to the score drawn: matching the word against the blocks,
// the score, a picture change at a crossing, the refill from the word table, the speed-up
// and the repaint of the score label. The game runs offscreen from the program folder,
// where its word database and pictures lie.

#include "Lautha.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace {

void BM_TypedWordToScore(benchmark::State &state)
{
    TFormTesti window;
    window.show();
    QCoreApplication::processEvents();
    window.New1Click();
    double slowest = 0;
    for (auto _ : state) {
        window.Edit1->setText(window.AnnaPalikka(0)->caption());
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(window.Edit1, Qt::Key_Return);
        window.LabelScore->repaint();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["score"] = window.score();
}
BENCHMARK(BM_TypedWordToScore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pictures are listed in the working directory, beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
