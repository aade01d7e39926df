#include "Random.h"

#include <QRandomGenerator>

#include <chrono>

namespace {
QRandomGenerator &generator()
{
    static QRandomGenerator g;
    return g;
}
} // namespace

void Random::seed(quint32 value)
{
    generator().seed(value);
}

void Random::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed(static_cast<quint32>(ticks ^ (ticks >> 32)));
}

int Random::below(int bound)
{
    return static_cast<int>(generator().bounded(static_cast<quint32>(bound)));
}
