#pragma once

#include <QImage>
#include <QString>

// Reads a Windows BMP file, and nothing else: a file in another format fails even when
// its name ends in .bmp. An empty or unreadable picture gives a null image.
QImage loadBitmap(const QString &path);

// Fills the whole target with copies of the tile laid edge to edge from (0, 0), unscaled:
// the same pixels as drawing the tile at every (i·w, j·h), but built by doubling copies
// of whole rows, so a 1×1 tile costs no more than a plain fill.
void tileInto(QImage &target, const QImage &tile);
