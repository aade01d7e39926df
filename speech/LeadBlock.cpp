#include "LeadBlock.h"

#include <QEvent>

LeadBlock::LeadBlock(const QList<QWidget *> &blocks, QObject *parent)
    : QObject(parent)
{
    for (QWidget *b : blocks)
        FBlocks.append(b);
}

int LeadBlock::current() const
{
    int lead = -1;
    int leadRight = 0;
    for (int i = 0; i < FBlocks.size(); ++i) {
        const QWidget *b = FBlocks[i];
        if (!b)
            continue;
        // A block waiting left of the board is not in play yet.
        const int right = b->x() + b->width();
        if (right > 0 && (lead < 0 || right > leadRight)) {
            lead = i;
            leadRight = right;
        }
    }
    return lead;
}

void LeadBlock::setWatching(bool on)
{
    if (on == FWatching)
        return;
    FWatching = on;
    for (QWidget *b : std::as_const(FBlocks)) {
        if (!b)
            continue;
        if (on)
            b->installEventFilter(this);
        else
            b->removeEventFilter(this);
    }
    reset();
    if (on)
        check();
}

void LeadBlock::reset()
{
    FLead = -1;
    FLeadX = 0;
}

bool LeadBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move)
        check();
    return QObject::eventFilter(watched, event);
}

void LeadBlock::check()
{
    const int lead = current();
    const int x = lead >= 0 ? FBlocks[lead]->x() : 0;
    // The same block further left than it was has gone round again with a new word.
    const bool changedNow = lead != FLead || (lead >= 0 && x < FLeadX);
    FLead = lead;
    FLeadX = x;
    if (changedNow && changed)
        changed(lead);
}
