#include "Panel.h"

#include "Aligner.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

void drawBevel(QPainter &p, QRect &r, Kelmos::TBevelCut cut, int width, const QPalette &pal)
{
    if (cut == Kelmos::bvNone)
        return;
    if (cut != Kelmos::bvSpace) {
        const QColor light = pal.color(QPalette::Light);
        const QColor dark = pal.color(QPalette::Dark);
        const QColor &topLeft = cut == Kelmos::bvRaised ? light : dark;
        const QColor &bottomRight = cut == Kelmos::bvRaised ? dark : light;
        for (int i = 0; i < width; ++i) {
            const QRect e = r.adjusted(i, i, -i, -i);
            p.fillRect(e.left(), e.top(), e.width(), 1, topLeft);
            p.fillRect(e.left(), e.top(), 1, e.height(), topLeft);
            p.fillRect(e.left(), e.bottom(), e.width(), 1, bottomRight);
            p.fillRect(e.right(), e.top(), 1, e.height(), bottomRight);
        }
    }
    r.adjust(width, width, -width, -width);
}

} // namespace

Panel::Panel(QWidget *parent)
    : QWidget(parent), FColor(fromQColor(palette().color(QPalette::Window)))
{
    updateMargins();
}

void Panel::setAlign(Kelmos::TAlign align)
{
    FAlign = align;
    Aligner::setAlign(this, align);
}

void Panel::setBevelOuter(Kelmos::TBevelCut cut)
{
    FBevelOuter = cut;
    updateMargins();
}

void Panel::setBevelInner(Kelmos::TBevelCut cut)
{
    FBevelInner = cut;
    updateMargins();
}

void Panel::setBevelWidth(int width)
{
    FBevelWidth = qMax(1, width);
    updateMargins();
}

void Panel::setCaption(const QString &caption)
{
    FCaption = caption;
    update();
}

void Panel::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void Panel::updateMargins()
{
    const int m = (FBevelOuter != Kelmos::bvNone ? FBevelWidth : 0)
                  + (FBevelInner != Kelmos::bvNone ? FBevelWidth : 0);
    setContentsMargins(m, m, m, m);
    Aligner::realign(this);
    update();
}

void Panel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(event->rect(), toQColor(FColor));
    drawBevel(p, r, FBevelOuter, FBevelWidth, palette());
    drawBevel(p, r, FBevelInner, FBevelWidth, palette());
    if (FCaption.isEmpty())
        return;
    // Laying out the caption costs more than the rest: skip it where it is not exposed.
    const QRect text = fontMetrics().boundingRect(r, Qt::AlignCenter, FCaption);
    if (event->region().intersects(text)) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, FCaption);
    }
}

bool Panel::event(QEvent *event)
{
    // A panel that moves to another parent takes its alignment along.
    if (event->type() == QEvent::ParentChange && FAlign != Kelmos::alNone)
        Aligner::setAlign(this, FAlign);
    return QWidget::event(event);
}
