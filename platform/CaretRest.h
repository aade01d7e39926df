#pragma once

#include <QObject>
#include <QTimer>

// Text cursors that stop blinking after a while without input, as GTK's do, so that a
// window left alone does not wake the program twice a second. A key or mouse press, or
// text from an input method, starts the blinking again. One per application.
class CaretRest : public QObject
{
    Q_OBJECT
public:
    static constexpr int RestAfterMs = 10000;

    explicit CaretRest(QObject *parent = nullptr);
    ~CaretRest() override;

    bool resting() const { return FResting; }
    bool waiting() const { return FTimer.isActive(); }
    // The cursors stand still from now until the next input.
    void rest();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wake();

    QTimer FTimer;
    int FFlashTime = 0;
    bool FResting = false;
};
