#include "StaticText.h"

#include <QEvent>
#include <QPainter>

StaticText::StaticText(QWidget *parent)
    : QLabel(parent), FColor(fromQColor(palette().color(QPalette::Window)))
{
    // Words come from outside: never read them as markup or mnemonics.
    setTextFormat(Qt::PlainText);
    FLayout.setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label covers its whole rectangle, so its parent need not paint under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StaticText::setCaption(const QString &caption)
{
    setText(caption);
    fit();
}

void StaticText::setBorderStyle(Kelmos::TStaticBorderStyle style)
{
    FBorderStyle = style;
    switch (style) {
    case Kelmos::sbsNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Kelmos::sbsSingle:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case Kelmos::sbsSunken:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
    fit();
}

void StaticText::setAutoSize(bool on)
{
    FAutoSize = on;
    fit();
}

void StaticText::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void StaticText::setShownText(const QString &text)
{
    if (text == FShown)
        return;
    FShown = text;
    // An empty accessible name gives the caption back to assistive technology.
    setAccessibleName(text);
    update();
}

void StaticText::fit()
{
    if (FAutoSize)
        adjustSize();
}

void StaticText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(FColor));
    drawFrame(&p);
    // A block in the last third repaints at every tick: lay its word out once, not each time.
    const QString shown = FShown.isEmpty() ? text() : FShown;
    if (FLayout.text() != shown)
        FLayout.setText(shown);
    // Where QLabel puts a left-aligned line: half an "x" in from a frame, centred in height.
    QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    if (frameWidth() > 0)
        area.setLeft(area.left() + metrics.horizontalAdvance(QLatin1Char('x')) / 2);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawStaticText(area.left(), area.top() + (area.height() - metrics.height()) / 2, FLayout);
}

void StaticText::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}
