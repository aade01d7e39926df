#include "Timer.h"

Timer::Timer(QObject *owner)
    : QObject(owner)
{
    connect(&FTimer, &QTimer::timeout, this, &Timer::timeout);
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

void Timer::apply()
{
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
    else
        FTimer.stop();
}
