#pragma once

#include <QtGlobal>

#include <vector>

// The 64-bit hashes of the rows seen so far, eight bytes a row, so that a list of a million
// rows finds its duplicates without holding its words. Two different rows share a hash with
// odds below one in ten million at a million rows.
class RowHashSet
{
public:
    // Room for this many hashes without growing.
    void reserve(qint64 count);
    // False when the hash was there already.
    bool insert(quint64 hash);
    qint64 size() const { return FCount; }

private:
    qsizetype slotOf(quint64 hash) const;
    void grow(qsizetype slotCount);

    std::vector<quint64> FSlots; // 0 marks an empty slot
    qint64 FCount = 0;
};
