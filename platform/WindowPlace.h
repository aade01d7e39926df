#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's own windows go on the screen. A position is the window's outer
// (frame) origin in screen pixels, as the layouts store it.
namespace WindowPlace {
// True where the platform lets a program place its windows (X11); on Wayland the
// compositor does it.
bool canPlace();
// The wanted position moved in so that a window of this size shows whole in the area;
// one larger than the area keeps to the area's top-left corner.
QPoint clamped(QPoint wanted, QSize size, const QRect &area);
// A place inside the area beside the anchor, right of it first, then left, below, above;
// where none fits, a corner of the area that leaves keepClear uncovered.
QPoint beside(const QRect &anchor, QSize size, const QRect &area, const QRect &keepClear);
// Moves a top-level window to its stored position, moved in to its screen's free area.
void place(QWidget *window, QPoint stored);
} // namespace WindowPlace
