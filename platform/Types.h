#pragma once

#include <QColor>
#include <QObject>

namespace Kelmos {
Q_NAMESPACE

// Where a child sits inside its parent's client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TAlign)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
Q_ENUM_NS(TStaticBorderStyle)

} // namespace Kelmos

// A colour as one number, R + 256·G + 65536·B.
using TColor = int;

constexpr TColor rgbColor(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr TColor clBlack = rgbColor(0, 0, 0);
constexpr TColor clGreen = rgbColor(0, 128, 0);
constexpr TColor clYellow = rgbColor(255, 255, 0);
constexpr TColor clRed = rgbColor(255, 0, 0);
constexpr TColor clMaroon = rgbColor(128, 0, 0);
constexpr TColor clOlive = rgbColor(128, 128, 0);
constexpr TColor clNavy = rgbColor(0, 0, 128);
constexpr TColor clLime = rgbColor(0, 255, 0);
constexpr TColor clPurple = rgbColor(128, 0, 128);
constexpr TColor clTeal = rgbColor(0, 128, 128);
constexpr TColor clWhite = rgbColor(255, 255, 255);
constexpr TColor clSilver = rgbColor(192, 192, 192);

inline QColor toQColor(TColor c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
inline TColor fromQColor(const QColor &c) { return rgbColor(c.red(), c.green(), c.blue()); }
