#pragma once

#include <QFont>
#include <QWidget>

#include <initializer_list>

// The sans face of both windows' forms; menus, boxes and the help window take it too.
inline const char *const WindowFace = "Liberation Sans";

// Qt Designer stores font sizes in points, the layouts give character heights in pixels:
// each entry sets one widget's font (nullptr: the window's own) to its pixel height.
struct PixelHeight
{
    QWidget *widget;
    int pixels;
};

inline void applyPixelHeights(QWidget *window, std::initializer_list<PixelHeight> heights)
{
    for (const PixelHeight &h : heights) {
        QWidget *w = h.widget ? h.widget : window;
        QFont f = w->font();
        f.setPixelSize(h.pixels);
        w->setFont(f);
    }
}
