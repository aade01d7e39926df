#pragma once

#include "Types.h"

#include <QWidget>

// A panel in the old desktop style: a face colour, raised or lowered bevels of a given
// width, a centred caption, and an alignment within its parent. Aligned children fill
// the area inside the bevels and follow every resize.
class Panel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Kelmos::TAlign Align READ align WRITE setAlign)
    Q_PROPERTY(Kelmos::TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Kelmos::TBevelCut BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TColor Color READ color WRITE setColor)

public:
    explicit Panel(QWidget *parent = nullptr);

    Kelmos::TAlign align() const { return FAlign; }
    void setAlign(Kelmos::TAlign align);
    Kelmos::TBevelCut bevelOuter() const { return FBevelOuter; }
    void setBevelOuter(Kelmos::TBevelCut cut);
    Kelmos::TBevelCut bevelInner() const { return FBevelInner; }
    void setBevelInner(Kelmos::TBevelCut cut);
    int bevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int width);
    QString caption() const { return FCaption; }
    void setCaption(const QString &caption);
    TColor color() const { return FColor; }
    void setColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateMargins();

    Kelmos::TAlign FAlign = Kelmos::alNone;
    Kelmos::TBevelCut FBevelOuter = Kelmos::bvRaised;
    Kelmos::TBevelCut FBevelInner = Kelmos::bvNone;
    int FBevelWidth = 1;
    QString FCaption;
    QRect FCaptionArea; // where the caption lies; null until measured
    TColor FColor;
};
