#pragma once

#include "Types.h"

#include <QWidget>

// A transparent surface whose owner paints it: paint() is emitted for every exposed area.
class PaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit PaintBox(QWidget *parent = nullptr);

    Kelmos::TAlign align() const { return FAlign; }
    void setAlign(Kelmos::TAlign align);

signals:
    void paint(QPainter &canvas, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kelmos::TAlign FAlign = Kelmos::alNone;
};
