#pragma once

#include <QObject>

#include <functional>

class TickSource;

// A timer that ticks only while it is enabled and its interval is positive. A QTimer
// with interval 0 would fire continuously; here 0 means no ticks at all.
//
// What it costs is the platform's business, out of sight of its owner: timers whose
// intervals lie within Qt's coarse-timer slack of 5 % are served by one shared clock,
// so they wake the process once per interval together; and an owner may tell its timer
// when a tick would change nothing (setIdleTest). While that holds for every timer of a
// clock, the clock stops and the process sleeps; before it next sleeps it asks again, so
// the first tick after anything changed comes at most one interval late, as a tick may.
// An idle timer still ticks whenever its clock runs for others: such a tick is harmless.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *owner = nullptr);
    ~Timer() override;

    int interval() const { return FInterval; }
    void setInterval(int ms);
    bool isEnabled() const { return FEnabled; }
    void setEnabled(bool on);
    // Running as its owner set it: enabled, with a positive interval.
    bool isTicking() const { return FEnabled && FInterval > 0; }
    // A held timer does not tick whatever its owner sets, and wakes nobody; released, it
    // goes on as its owner set it meanwhile. The game's pause holds every timer of a window.
    bool isHeld() const { return FHeld; }
    void setHeld(bool on);
    // True while a tick would change nothing; asked often, so it must be cheap.
    void setIdleTest(std::function<bool()> idle);
    bool isIdle() const { return FIdle && FIdle(); }
    // Whether the process will actually be woken for it.
    bool isArmed() const;
    bool sharesClockWith(const Timer *other) const { return FSource && FSource == other->FSource; }

signals:
    void timeout();

private:
    friend class TickSource;
    void apply();
    void tick();

    TickSource *FSource = nullptr;
    std::function<bool()> FIdle;
    int FInterval = 1000;
    bool FEnabled = true;
    bool FHeld = false;
    // A tick that opened a modal box is not entered again from the box's event loop.
    bool FInTick = false;
    quint64 FRound = 0;
};
