#include "Bitmap.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

QImage loadBitmap(const QString &path)
{
    // Only an ordinary file is opened: a fifo would wait for a writer for ever.
    if (!QFileInfo(path).isFile())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, "bmp");
    // Never guess another format from the content: a PNG named .bmp must fail.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

void tileInto(QImage &target, const QImage &tile)
{
    if (target.isNull() || tile.isNull())
        return;
    const QImage source = tile.format() == target.format() ? tile : tile.convertToFormat(target.format());
    const int w = source.width();
    const int h = source.height();
    const int width = target.width();
    const int height = target.height();
    const int depth = target.depth() / 8;

    // The first band of rows: each row copies the tile's row, then doubles itself.
    const int band = qMin(h, height);
    for (int y = 0; y < band; ++y) {
        uchar *row = target.scanLine(y);
        const int first = qMin(w, width);
        std::memcpy(row, source.constScanLine(y), size_t(first) * depth);
        for (int done = first; done < width;) {
            const int n = qMin(done, width - done);
            std::memcpy(row + size_t(done) * depth, row, size_t(n) * depth);
            done += n;
        }
    }
    // The remaining rows repeat the band.
    const size_t rowBytes = size_t(width) * depth;
    for (int y = band; y < height; ++y)
        std::memcpy(target.scanLine(y), target.constScanLine(y - band), rowBytes);
}
