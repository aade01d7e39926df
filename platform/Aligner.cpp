#include "Aligner.h"

#include <QEvent>
#include <QLayout>
#include <algorithm>
#include <QWidget>

Aligner::Aligner(QWidget *parent)
    : QObject(parent), FParent(parent)
{
    parent->installEventFilter(this);
}

Aligner *Aligner::of(QWidget *parent, bool create)
{
    auto *aligner = parent->findChild<Aligner *>(QString(), Qt::FindDirectChildrenOnly);
    if (!aligner && create)
        aligner = new Aligner(parent);
    return aligner;
}

void Aligner::setAlign(QWidget *child, Kelmos::TAlign align)
{
    QWidget *parent = child->parentWidget();
    if (!parent)
        return;
    Aligner *aligner = of(parent, align != Kelmos::alNone);
    if (!aligner)
        return;
    auto &entries = aligner->FEntries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [child](const Entry &e) { return !e.child || e.child == child; }),
                  entries.end());
    if (align != Kelmos::alNone && align != Kelmos::alCustom)
        entries.append({child, align});
    // Before the parent is first laid out the child keeps the size it was given.
    if (parent->isVisible())
        aligner->arrange();
}

void Aligner::realign(QWidget *parent)
{
    if (Aligner *aligner = of(parent, false))
        aligner->arrange();
}

void Aligner::layOut(QWidget *window)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    realign(window);
    for (QObject *child : window->children()) {
        if (child->isWidgetType())
            layOut(static_cast<QWidget *>(child));
    }
}

bool Aligner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FParent && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        arrange();
    return QObject::eventFilter(watched, event);
}

void Aligner::arrange()
{
    QRect area = FParent->contentsRect();
    const Kelmos::TAlign order[] = {Kelmos::alTop, Kelmos::alBottom, Kelmos::alLeft,
                                    Kelmos::alRight, Kelmos::alClient};
    for (Kelmos::TAlign pass : order) {
        for (const Entry &e : std::as_const(FEntries)) {
            QWidget *c = e.child;
            if (!c || e.align != pass || c->parentWidget() != FParent)
                continue;
            switch (pass) {
            case Kelmos::alTop:
                c->setGeometry(area.left(), area.top(), area.width(), c->height());
                area.setTop(area.top() + c->height());
                break;
            case Kelmos::alBottom:
                c->setGeometry(area.left(), area.bottom() + 1 - c->height(), area.width(), c->height());
                area.setBottom(area.bottom() - c->height());
                break;
            case Kelmos::alLeft:
                c->setGeometry(area.left(), area.top(), c->width(), area.height());
                area.setLeft(area.left() + c->width());
                break;
            case Kelmos::alRight:
                c->setGeometry(area.right() + 1 - c->width(), area.top(), c->width(), area.height());
                area.setRight(area.right() - c->width());
                break;
            default:
                c->setGeometry(area);
                break;
            }
        }
    }
}
