#include "PaintBox.h"

#include "Aligner.h"

#include <QPaintEvent>
#include <QPainter>

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintBox::setAlign(Kelmos::TAlign align)
{
    FAlign = align;
    Aligner::setAlign(this, align);
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    QPainter canvas(this);
    // Rectangle by rectangle: the bounding rectangle of a few thin strips would be a large
    // fill, which Qt's raster engine hands to its thread pool.
    for (const QRect &area : event->region())
        emit paint(canvas, area);
}

void PaintBox::updateWhole()
{
    update();
    QWidget *top = window();
    if (top == this || !isVisible() || 2 * qint64(width()) * height() <= qint64(top->width()) * top->height())
        return;
    // A box over half its window repaints the window with it: Qt's X11 backing store sends
    // a partial repaint through a copy buffer that keeps its largest size to the end of the
    // run, while a whole window goes out straight from the backing store. Every widget is
    // named, since a window's own update leaves its opaque children as they are.
    top->update();
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (w->window() == top)
            w->update();
    }
}

void PaintBox::setOpaqueArea(const QSize &area)
{
    FOpaqueArea = area;
    updateOpacity();
}

void PaintBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateOpacity();
}

void PaintBox::updateOpacity()
{
    const bool covered = !testAttribute(Qt::WA_ForceDisabled) && width() <= FOpaqueArea.width() && height() <= FOpaqueArea.height();
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}
