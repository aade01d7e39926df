#include "Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>

namespace {
const QEvent::Type RoundEvent = QEvent::Type(QEvent::registerEventType());
} // namespace

// One clock for the timers of one interval. A beat delivers its round of ticks at once.
// A tick may open a modal box, whose event loop runs inside the round; Qt does not fire a
// timer again inside its own timeout, so while a round waits in such a loop a spare clock
// beats instead, and its rounds are posted to that loop.
class TickSource : public QObject
{
public:
    explicit TickSource(int interval)
        : FInterval(interval)
    {
        connect(&FClock, &QTimer::timeout, this, &TickSource::beat);
        connect(&FSpare, &QTimer::timeout, this, &TickSource::beat);
    }

    int interval() const { return FInterval; }
    bool isRunning() const { return FClock.isActive() || FSpare.isActive(); }
    bool isEmpty() const { return FTimers.isEmpty(); }

    void add(Timer *t)
    {
        FTimers.append(t);
        watchDispatcher();
        recheck();
    }
    void remove(Timer *t)
    {
        FTimers.removeOne(t);
        if (FTimers.isEmpty()) {
            FClock.stop();
            FSpare.stop();
        }
    }

    // Starts the clock if a tick now could change something.
    void recheck()
    {
        if (!FInRound && !FClock.isActive() && anyAwake())
            FClock.start(FInterval);
    }

    void aboutToBlock()
    {
        if (!FInRound) {
            recheck();
            return;
        }
        // A round waits in a modal box's loop: its clock cannot fire there, yet would still
        // wake the thread, so the spare beats instead, and only while a tick matters.
        FClock.stop();
        if (!FSpare.isActive() && anyAwake())
            FSpare.start(FInterval);
    }

    static TickSource *forInterval(int interval);

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != RoundEvent)
            return QObject::event(event);
        FQueued = false;
        deliver(FRound);
        return true;
    }

private:
    bool anyAwake() const
    {
        return std::any_of(FTimers.cbegin(), FTimers.cend(), [](const Timer *t) { return !t->isIdle(); });
    }

    void beat()
    {
        // All idle: the ticks would change nothing, so none is delivered and the clocks rest.
        if (!anyAwake()) {
            FClock.stop();
            FSpare.stop();
            return;
        }
        ++FRound;
        if (FInRound) {
            if (!FQueued) {
                FQueued = true;
                QCoreApplication::postEvent(this, new QEvent(RoundEvent));
            }
            return;
        }
        QPointer<TickSource> self(this);
        FInRound = true;
        deliver(FRound);
        if (!self)
            return;
        FInRound = false;
        FSpare.stop();
        recheck();
    }

    void deliver(quint64 round)
    {
        QPointer<TickSource> self(this);
        const QVector<Timer *> timers = FTimers;
        for (Timer *t : timers) {
            // A timer may have gone, or be inside a tick of its own, while another tick ran.
            if (!FTimers.contains(t) || t->FInTick || t->FRound >= round)
                continue;
            t->FRound = round;
            t->tick();
            if (!self)
                return;
        }
    }

    // The clock is restarted before the thread next sleeps, from whatever handler ran.
    void watchDispatcher()
    {
        if (FDispatcher)
            return;
        FDispatcher = QAbstractEventDispatcher::instance(thread());
        if (!FDispatcher)
            return;
        connect(FDispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TickSource::aboutToBlock);
        connect(FDispatcher, &QAbstractEventDispatcher::awake, this, &TickSource::recheck);
    }

    int FInterval;
    QTimer FClock;
    QTimer FSpare;
    QVector<Timer *> FTimers;
    QPointer<QAbstractEventDispatcher> FDispatcher;
    quint64 FRound = 0;
    bool FInRound = false;
    bool FQueued = false;
};

namespace {

QVector<TickSource *> &sources()
{
    static QVector<TickSource *> all;
    return all;
}

} // namespace

TickSource *TickSource::forInterval(int interval)
{
    TickSource *near = nullptr;
    for (TickSource *s : std::as_const(sources())) {
        if (s->thread() != QThread::currentThread())
            continue;
        if (s->interval() == interval)
            return s;
        if (!near && qAbs(s->interval() - interval) * 20 <= s->interval())
            near = s;
    }
    if (near)
        return near;
    auto *s = new TickSource(interval);
    sources().append(s);
    return s;
}

Timer::Timer(QObject *owner)
    : QObject(owner)
{
    apply();
}

Timer::~Timer()
{
    FEnabled = false;
    apply();
}

void Timer::setInterval(int ms)
{
    FInterval = ms;
    apply();
}

void Timer::setEnabled(bool on)
{
    FEnabled = on;
    apply();
}

void Timer::setHeld(bool on)
{
    FHeld = on;
    apply();
}

void Timer::setIdleTest(std::function<bool()> idle)
{
    FIdle = std::move(idle);
    if (FSource)
        FSource->recheck();
}

bool Timer::isArmed() const
{
    return FSource && FSource->isRunning();
}

void Timer::apply()
{
    TickSource *wanted = isTicking() && !FHeld ? TickSource::forInterval(FInterval) : nullptr;
    if (wanted == FSource) {
        if (FSource)
            FSource->recheck();
        return;
    }
    if (TickSource *old = FSource) {
        FSource = nullptr;
        old->remove(this);
        // Not deleted at once: this may run inside one of its rounds.
        if (old->isEmpty()) {
            sources().removeOne(old);
            old->deleteLater();
        }
    }
    FSource = wanted;
    FRound = 0;
    if (FSource)
        FSource->add(this);
}

void Timer::tick()
{
    QPointer<Timer> self(this);
    FInTick = true;
    struct Done
    {
        QPointer<Timer> &t;
        ~Done()
        {
            if (t)
                t->FInTick = false;
        }
    } done{self};
    emit timeout();
}
