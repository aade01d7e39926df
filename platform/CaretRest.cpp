#include "CaretRest.h"

#include <QApplication>
#include <QEvent>

CaretRest::CaretRest(QObject *parent)
    : QObject(parent), FFlashTime(QApplication::cursorFlashTime())
{
    FTimer.setSingleShot(true);
    FTimer.setInterval(RestAfterMs);
    connect(&FTimer, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    // A desktop that does not blink its cursors has nothing to rest.
    if (FFlashTime > 0)
        FTimer.start();
}

CaretRest::~CaretRest()
{
    if (FResting)
        QApplication::setCursorFlashTime(FFlashTime);
}

void CaretRest::rest()
{
    FTimer.stop();
    if (FResting || FFlashTime <= 0)
        return;
    FResting = true;
    // The line edits follow the style hint at once and leave the cursor shown.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (FFlashTime <= 0)
        return;
    if (FResting) {
        FResting = false;
        QApplication::setCursorFlashTime(FFlashTime);
    }
    FTimer.start();
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
