#include "RowHashSet.h"

namespace {

constexpr qsizetype MinSlots = 64;

qsizetype slotsFor(qint64 count)
{
    // At most four slots in five taken keeps linear probing short.
    return qMax<qsizetype>(MinSlots, qsizetype(count + count / 4 + 1));
}

} // namespace

void RowHashSet::reserve(qint64 count)
{
    const qsizetype wanted = slotsFor(count);
    if (qsizetype(FSlots.size()) < wanted)
        grow(wanted);
}

// The slot a hash starts its search at; the table's size need not be a power of two.
qsizetype RowHashSet::slotOf(quint64 hash) const
{
    return qsizetype((unsigned __int128)hash * FSlots.size() >> 64);
}

bool RowHashSet::insert(quint64 hash)
{
    if (hash == 0)
        hash = 1;
    if (FSlots.empty() || (FCount + 1) * 5 > qint64(FSlots.size()) * 4)
        grow(slotsFor(FCount + FCount / 2 + 1));
    const qsizetype n = FSlots.size();
    for (qsizetype i = slotOf(hash);; i = (i + 1 == n) ? 0 : i + 1) {
        if (FSlots[i] == hash)
            return false;
        if (FSlots[i] == 0) {
            FSlots[i] = hash;
            ++FCount;
            return true;
        }
    }
}

void RowHashSet::grow(qsizetype slotCount)
{
    std::vector<quint64> old(slotCount, 0);
    old.swap(FSlots);
    const qsizetype n = FSlots.size();
    for (quint64 hash : old) {
        if (hash == 0)
            continue;
        qsizetype i = slotOf(hash);
        while (FSlots[i] != 0)
            i = (i + 1 == n) ? 0 : i + 1;
        FSlots[i] = hash;
    }
}
