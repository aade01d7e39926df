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
