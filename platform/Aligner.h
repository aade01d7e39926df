#pragma once

#include "Types.h"

#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;

// Keeps the aligned children of one widget in place: alTop, alBottom, alLeft and alRight
// children take the edges of the parent's contentsRect() in turn, an alClient child fills
// what is left. Works as an event filter so that it never takes the parent's layout slot.
class Aligner : public QObject
{
    Q_OBJECT
public:
    // Records the child's alignment with its parent and places it if the parent is on show.
    static void setAlign(QWidget *child, Kelmos::TAlign align);
    static void realign(QWidget *parent);
    // Lays out a window that is not yet on show, top down, as showing it would.
    static void layOut(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Aligner(QWidget *parent);
    static Aligner *of(QWidget *parent, bool create);
    void arrange();

    struct Entry
    {
        QPointer<QWidget> child;
        Kelmos::TAlign align;
    };
    QWidget *FParent;
    QVector<Entry> FEntries;
};
