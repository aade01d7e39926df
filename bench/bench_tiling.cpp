// Making a background and listing a picture folder: tileInto must cost no more than a fill
// for a 1x1 picture (3 ms over 1920x1080) and never more than the plain per-tile loop.
#include "Bitmap.h"
#include "FileSearch.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>

namespace {

constexpr int Files = 10000;

QImage tile(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 37, y * 59, x ^ y));
    return image;
}

// Arguments: tile width and height, target width and height.
void tilingArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"w", "h", "W", "H"});
    // 640x480 stands for a full-size wallpaper picture.
    const std::pair<int, int> tiles[] = {{1, 1}, {7, 5}, {100, 100}, {640, 480}};
    for (const auto &t : tiles)
        for (const auto &s : {std::pair{1024, 768}, std::pair{1920, 1080}})
            b->Args({t.first, t.second, s.first, s.second});
    b->Unit(benchmark::kMillisecond);
}

void BM_TileInto(benchmark::State &state)
{
    const QImage picture = tile(state.range(0), state.range(1));
    QImage target(state.range(2), state.range(3), QImage::Format_RGB32);
    for (auto _ : state) {
        tileInto(target, picture);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TileInto)->Apply(tilingArgs);

void BM_PlainLoop(benchmark::State &state)
{
    const QImage picture = tile(state.range(0), state.range(1));
    const int w = picture.width(), h = picture.height();
    QImage target(state.range(2), state.range(3), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        for (int i = 0; i <= target.width() / w; ++i)
            for (int j = 0; j <= target.height() / h; ++j)
                p.drawImage(i * w, j * h, picture);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Apply(tilingArgs);

void BM_DrawTiledPixmap(benchmark::State &state)
{
    const QPixmap picture = QPixmap::fromImage(tile(state.range(0), state.range(1)));
    QImage target(state.range(2), state.range(3), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawTiledPixmap(target.rect(), picture);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTiledPixmap)->Apply(tilingArgs);

// A folder of Files pictures, one in ten of another kind.
QString bigFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < Files; ++i) {
            QFile f(dir.filePath(QStringLiteral("kuva%1.%2").arg(i, 5, 10, QLatin1Char('0'))
                                     .arg(i % 10 ? "bmp" : "png")));
            f.open(QIODevice::WriteOnly);
        }
        made = true;
    }
    return dir.path() + '/';
}

void BM_FindFiles(benchmark::State &state)
{
    const QString pattern = bigFolder() + "*.bmp";
    qsizetype found = 0;
    for (auto _ : state) {
        QStringList names = findFiles(pattern);
        found = names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["names"] = double(found);
}
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
