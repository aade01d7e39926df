#include "GamePause.h"

#include "Guard.h"
#include "Timer.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QWidget>

const char *const GamePause::CoverTitle = "Tauko";
const char *const GamePause::ResumeHint = "Jatka painamalla Pause tai Ctrl+P.<br>F2 aloittaa uuden pelin.";
const char *const GamePause::BoxHint = "Peli jatkuu, kun suljet ikkunan.";

GamePause::GamePause(QAction *item, QWidget *board, QWidget *input, QObject *parent)
    : QObject(parent)
    , FItem(item)
    , FBoard(board)
    , FInput(input)
    , FCover(new QLabel(board))
{
    QList<QKeySequence> keys = item->shortcuts();
    keys.append(QKeySequence(Qt::CTRL | Qt::Key_P));
    item->setShortcuts(keys);
    connect(item, &QAction::toggled, this, [this](bool on) { guarded([this, on] { setPaused(on); }); });

    // Opaque, in the colours of the panel below the board, so no word shows through.
    FCover->setObjectName(QStringLiteral("PauseCover"));
    FCover->setAutoFillBackground(true);
    QPalette colours = FCover->palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::yellow);
    FCover->setPalette(colours);
    FCover->setAlignment(Qt::AlignCenter);
    FCover->setTextFormat(Qt::RichText);
    QFont font = FCover->font();
    font.setPixelSize(24);
    FCover->setFont(font);
    FCover->hide();
    board->installEventFilter(this);
}

void GamePause::setPaused(bool on)
{
    if (on == FPaused)
        return;
    FPaused = on;
    FItem->setChecked(on);
    apply();
}

void GamePause::hold()
{
    ++FHolds;
    apply();
}

void GamePause::release()
{
    if (FHolds > 0)
        --FHolds;
    apply();
}

bool GamePause::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FBoard && event->type() == QEvent::Resize)
        FCover->setGeometry(FBoard->rect());
    return QObject::eventFilter(watched, event);
}

void GamePause::apply()
{
    // The cover goes with the board.
    if (!FBoard)
        return;
    const bool on = holds();
    showCoverText();
    if (on == FApplied)
        return;
    FApplied = on;
    if (on) {
        // Every timer of the window, the blocks' own among them: held, not disabled, so
        // that what the game sets meanwhile (a reset enables Timer1) waits for the end.
        for (Timer *t : FBoard->window()->findChildren<Timer *>()) {
            if (!t->isHeld()) {
                t->setHeld(true);
                FHeld.append(t);
            }
        }
        if (FInput)
            FInput->setEnabled(false);
        FCover->setGeometry(FBoard->rect());
        FCover->raise();
        FCover->show();
    } else {
        for (const QPointer<Timer> &t : std::as_const(FHeld)) {
            if (t)
                t->setHeld(false);
        }
        FHeld.clear();
        FCover->hide();
        if (FInput) {
            FInput->setEnabled(true);
            FInput->setFocus();
        }
    }
    repaintWindow();
}

void GamePause::showCoverText()
{
    const char *hint = FPaused ? ResumeHint : BoxHint;
    FCover->setText(QStringLiteral("<p style=\"font-size:64px; font-weight:bold\">%1</p><p>%2</p>")
                        .arg(QString::fromUtf8(CoverTitle), QString::fromUtf8(hint)));
}

void GamePause::repaintWindow()
{
    // The cover spans over half the window: as with a new background, the whole window
    // goes out at once rather than through the X11 backing store's copy buffer.
    QWidget *top = FBoard->window();
    if (!top->isVisible())
        return;
    top->update();
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (w->window() == top)
            w->update();
    }
}
