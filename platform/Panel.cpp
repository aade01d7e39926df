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
    FCaptionArea = QRect();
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
    FCaptionArea = QRect();
    Aligner::realign(this);
    update();
}

void Panel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    QRect r = rect();
    const QColor face = toQColor(FColor);
    for (const QRect &area : event->region())
        p.fillRect(area, face);
    // A repaint within the face, such as an input line's cursor, needs no bevels.
    const QRect inside = contentsRect();
    if (!event->region().subtracted(inside).isEmpty()) {
        drawBevel(p, r, FBevelOuter, FBevelWidth, palette());
        drawBevel(p, r, FBevelInner, FBevelWidth, palette());
    }
    r = inside;
    if (FCaption.isEmpty())
        return;
    // Laying out the caption costs more than the rest: measure it once, and draw it only
    // where it is exposed.
    if (FCaptionArea.isNull())
        FCaptionArea = fontMetrics().boundingRect(r, Qt::AlignCenter, FCaption);
    if (event->region().intersects(FCaptionArea)) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, FCaption);
    }
}

void Panel::resizeEvent(QResizeEvent *event)
{
    FCaptionArea = QRect();
    QWidget::resizeEvent(event);
}

void Panel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        FCaptionArea = QRect();
    QWidget::changeEvent(event);
}

bool Panel::event(QEvent *event)
{
    // A panel that moves to another parent takes its alignment along.
    if (event->type() == QEvent::ParentChange && FAlign != Kelmos::alNone)
        Aligner::setAlign(this, FAlign);
    return QWidget::event(event);
}
