#pragma once

#include <QString>

// Equal when both texts have the same characters, where an ASCII letter a–z also equals
// its capital A–Z. Nothing else is folded: ä and Ä differ, and no locale takes part.
bool sameTextAscii(const QString &a, const QString &b);
