#pragma once

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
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

// A face that is not installed gets a stand-in, often a wider one: its size comes down
// until the ink of SAMPLE, laid out as the label lays out its text, stays a pixel clear of
// every edge. The label keeps its place and size; the face itself, when installed, keeps
// its stored size.
inline void fitToLabel(QLabel *label, const QString &sample)
{
    if (QFontInfo(label->font()).family() == label->font().family())
        return;
    const QRect room = label->contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    QFont font = label->font();
    for (; font.pixelSize() > 6; font.setPixelSize(font.pixelSize() - 1)) {
        const QFontMetrics m(font);
        const int advance = m.horizontalAdvance(sample);
        int x = room.left();
        if (align & Qt::AlignRight)
            x = room.right() + 1 - advance;
        else if (align & Qt::AlignHCenter)
            x = room.left() + (room.width() - advance) / 2;
        int baseline = room.top() + m.ascent();
        if (align & Qt::AlignBottom)
            baseline = room.bottom() + 1 - m.descent();
        else if (align & Qt::AlignVCenter)
            baseline = room.top() + (room.height() - m.height()) / 2 + m.ascent();
        // Italics carry the ink past the advance, so the ink is what is measured.
        const QRect ink = m.tightBoundingRect(sample).translated(x, baseline);
        if (room.adjusted(1, 1, -1, -1).contains(ink))
            break;
    }
    label->setFont(font);
}
