#pragma once

#include <QtGlobal>

// The program's one pseudo-random generator: the launch block and the blocks' colours
// draw from it, and a test can seed it.
namespace Random {
void seed(quint32 value);
void seedFromClock();
// A uniform integer from 0 to bound - 1.
int below(int bound);
} // namespace Random
