#pragma once

#include "Types.h"

#include <QWidget>

// A transparent surface whose owner paints it: paint() is emitted for every exposed rectangle.
class PaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit PaintBox(QWidget *parent = nullptr);

    Kelmos::TAlign align() const { return FAlign; }
    void setAlign(Kelmos::TAlign align);
    // The area its owner covers in full; while the box lies within it, nothing beneath
    // needs painting.
    void setOpaqueArea(const QSize &area);
    // Repaints all of it, for a new face.
    void updateWhole();

signals:
    void paint(QPainter &canvas, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateOpacity();

    Kelmos::TAlign FAlign = Kelmos::alNone;
    QSize FOpaqueArea;
};
