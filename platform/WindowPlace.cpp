#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

bool WindowPlace::canPlace()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint WindowPlace::clamped(QPoint wanted, QSize size, const QRect &area)
{
    // Right and bottom first, so that a window too large for the area keeps its top-left.
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint WindowPlace::beside(const QRect &anchor, QSize size, const QRect &area, const QRect &keepClear)
{
    const QPoint sides[] = {{anchor.right() + 1, anchor.top()},
                            {anchor.left() - size.width(), anchor.top()},
                            {anchor.left(), anchor.bottom() + 1},
                            {anchor.left(), anchor.top() - size.height()}};
    for (QPoint p : sides) {
        const QPoint in = clamped(p, size, area);
        if (!QRect(in, size).intersects(anchor))
            return in;
    }
    const QPoint corners[] = {{area.right() + 1 - size.width(), area.top()},
                              area.topLeft(),
                              {area.right() + 1 - size.width(), area.bottom() + 1 - size.height()},
                              {area.left(), area.bottom() + 1 - size.height()}};
    for (QPoint p : corners) {
        const QPoint in = clamped(p, size, area);
        if (!QRect(in, size).intersects(keepClear))
            return in;
    }
    return clamped(sides[0], size, area);
}

void WindowPlace::place(QWidget *window, QPoint stored)
{
    if (!canPlace())
        return;
    QScreen *screen = QGuiApplication::screenAt(stored);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->move(stored);
        return;
    }
    // Before the window is shown its frame is unknown: the client size stands in for it.
    window->move(clamped(stored, window->frameGeometry().size(), screen->availableGeometry()));
}
