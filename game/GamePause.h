#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

class QAction;
class QLabel;
class QWidget;
class Timer;

// The game's pause. While it holds, every timer of the board's window stands (held, so
// nothing wakes the program), a panel over the board hides its words and the input line
// takes no keys. The player pauses and goes on with the checkable item; a box the game
// should not go on behind holds it while open. Whatever else opens meanwhile leaves it be.
class GamePause : public QObject
{
    Q_OBJECT
public:
    // ITEM is the player's pause item, given Ctrl+P beside the shortcut it has.
    GamePause(QAction *item, QWidget *board, QWidget *input, QObject *parent = nullptr);

    bool isPaused() const { return FPaused; }
    void setPaused(bool on);
    // Holds the game until the matching release, on top of the player's pause.
    void hold();
    void release();
    bool holds() const { return FPaused || FHolds > 0; }
    // Holds a pause, if given one, for as long as it lives: what the box's owner does
    // meanwhile, even to the pause, does not matter.
    class Hold
    {
    public:
        explicit Hold(GamePause *pause)
            : FPause(pause)
        {
            if (FPause)
                FPause->hold();
        }
        ~Hold()
        {
            if (FPause)
                FPause->release();
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<GamePause> FPause;
    };
    QLabel *cover() const { return FCover; }

    static const char *const CoverTitle;
    static const char *const ResumeHint;
    static const char *const BoxHint;

signals:
    // The game stands or goes on: every change of holds().
    void heldChanged(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void showCoverText();
    void repaintWindow();

    QAction *FItem;
    QPointer<QWidget> FBoard;
    QPointer<QWidget> FInput;
    QLabel *FCover;
    QVector<QPointer<Timer>> FHeld;
    int FHolds = 0;
    bool FPaused = false;
    bool FApplied = false;
};
