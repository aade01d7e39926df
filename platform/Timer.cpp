#include "Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>

// One clock for the timers of one interval. It posts their ticks rather than calling
// them, so that a tick that opens a modal box does not hold up the others.
class TickSource : public QObject
{
public:
    explicit TickSource(int interval)
        : FInterval(interval)
    {
        FClock.setParent(this);
        connect(&FClock, &QTimer::timeout, this, &TickSource::fire);
    }

    int interval() const { return FInterval; }
    bool isRunning() const { return FClock.isActive(); }
    bool isEmpty() const { return FTimers.isEmpty(); }

    void add(Timer *t)
    {
        FTimers.append(t);
        watchDispatcher();
        recheck();
    }
    void remove(Timer *t) { FTimers.removeOne(t); }

    // Starts the clock if a tick now could change something.
    void recheck()
    {
        if (!FClock.isActive() && anyAwake())
            FClock.start(FInterval);
    }

    static TickSource *forInterval(int interval);

private:
    bool anyAwake() const
    {
        return std::any_of(FTimers.cbegin(), FTimers.cend(), [](const Timer *t) { return !t->isIdle(); });
    }

    void fire()
    {
        // All idle: the ticks would change nothing, so none is delivered and the clock rests.
        if (!anyAwake()) {
            FClock.stop();
            return;
        }
        for (Timer *t : std::as_const(FTimers))
            t->post();
    }

    // The clock is restarted before the thread next sleeps, from whatever handler ran.
    void watchDispatcher()
    {
        if (FDispatcher)
            return;
        FDispatcher = QAbstractEventDispatcher::instance(thread());
        if (!FDispatcher)
            return;
        connect(FDispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TickSource::recheck);
        connect(FDispatcher, &QAbstractEventDispatcher::awake, this, &TickSource::recheck);
    }

    int FInterval;
    QTimer FClock;
    QVector<Timer *> FTimers;
    QPointer<QAbstractEventDispatcher> FDispatcher;
};

namespace {

QVector<TickSource *> &sources()
{
    static QVector<TickSource *> all;
    return all;
}

const QEvent::Type TickEvent = QEvent::Type(QEvent::registerEventType());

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
    TickSource *wanted = isTicking() ? TickSource::forInterval(FInterval) : nullptr;
    if (wanted == FSource) {
        if (FSource)
            FSource->recheck();
        return;
    }
    if (TickSource *old = FSource) {
        FSource = nullptr;
        old->remove(this);
        if (old->isEmpty()) {
            sources().removeOne(old);
            delete old;
        }
    }
    FSource = wanted;
    if (FSource)
        FSource->add(this);
}

void Timer::post()
{
    if (FQueued || FInTick)
        return;
    FQueued = true;
    QCoreApplication::postEvent(this, new QEvent(TickEvent));
}

bool Timer::event(QEvent *event)
{
    if (event->type() != TickEvent)
        return QObject::event(event);
    FQueued = false;
    if (!isTicking())
        return true;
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
    return true;
}
