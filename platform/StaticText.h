#pragma once

#include "Types.h"

#include <QLabel>
#include <QStaticText>

// A one-line text with a border and a solid background colour, drawn left-aligned and
// centred in height. With AutoSize on, a new caption or font refits the size before the
// write returns.
class StaticText : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(Kelmos::TStaticBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)

public:
    explicit StaticText(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);
    Kelmos::TStaticBorderStyle borderStyle() const { return FBorderStyle; }
    void setBorderStyle(Kelmos::TStaticBorderStyle style);
    bool autoSize() const { return FAutoSize; }
    void setAutoSize(bool on);
    TColor color() const { return FColor; }
    void setColor(TColor color);
    // Painted, and given to assistive technology, in place of the caption; empty shows
    // the caption. The caption itself, and the size it fits, stay as they are.
    QString shownText() const { return FShown; }
    void setShownText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    Kelmos::TStaticBorderStyle FBorderStyle = Kelmos::sbsNone;
    bool FAutoSize = false;
    TColor FColor;
    QStaticText FLayout;
    QString FShown;
};
