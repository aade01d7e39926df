#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// Which of the word blocks is nearest the right edge of the board. While it watches, it
// follows the blocks' own moves (no timer of its own) and reports each new lead: another
// block, or the same block back from the left edge with a new word.
class LeadBlock : public QObject
{
    Q_OBJECT
public:
    explicit LeadBlock(const QList<QWidget *> &blocks, QObject *parent = nullptr);

    // The index of the block whose right edge is furthest right, of those on the board;
    // -1 when none is.
    int current() const;
    void setWatching(bool on);
    // Forgets the lead, so that the next one is reported even if it is the same block.
    void reset();

    std::function<void(int index)> changed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();

    QList<QPointer<QWidget>> FBlocks;
    bool FWatching = false;
    int FLead = -1;
    int FLeadX = 0;
};
