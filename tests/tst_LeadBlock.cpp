/*
 * Checks LeadBlock, which follows a list of block widgets and passes block indices to its changed
 * callback, with -1 meaning none. leads moves the blocks in the order a data row lists them, then
 * compares every index passed to changed, and the final current(), with that row.
 * idleWhenNotWatching checks that setWatching decides whether moves are followed, while current()
 * still answers on demand.
 */
#include "LeadBlock.h"

#include <QtTest>

// Three blocks 100 wide on a board 1000 wide; each starts left of the board.
class tst_LeadBlock : public QObject
{
    Q_OBJECT

private slots:
    void leads_data()
    {
        QTest::addColumn<QStringList>("moves"); // "BLOCK X": block BLOCK's left edge to X
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<int>("current");
        // With no moves, nothing is reported and current() is -1.
        QTest::newRow("none on the board") << QStringList{} << QList<int>{} << -1;
        QTest::newRow("the first block in") << QStringList{"1 -90", "1 -50"} << QList<int>{1} << 1;
        // Block 0 at 10 stays ahead of block 2 at 5; block 2 takes over at 11, and its move to 12
        // is not reported again.
        QTest::newRow("overtaken") << QStringList{"0 10", "2 5", "2 11", "2 12"} << QList<int>{0, 2} << 2;
        // Block 0 is reported a second time when it comes back at -99 after leading at 500, and
        // its move to -98 adds nothing.
        QTest::newRow("back from the left with a new word")
            << QStringList{"0 500", "0 -99", "0 -98"} << QList<int>{0, 0} << 0;
        QTest::newRow("the lead leaves, the next takes over")
            << QStringList{"0 500", "1 300", "0 -100"} << QList<int>{0, 1} << 1;
        // When the last block goes back to -100, its starting place, changed gets -1.
        QTest::newRow("the last one leaves") << QStringList{"2 10", "2 -100"} << QList<int>{2, -1} << -1;
    }
    void leads()
    {
        QFETCH(QStringList, moves);
        QFETCH(QList<int>, reported);
        QFETCH(int, current);
        QWidget board;
        board.resize(1000, 400);
        QList<QWidget *> blocks;
        for (int i = 0; i < 3; ++i) {
            auto *b = new QWidget(&board);
            b->setGeometry(-100, 40 * i, 100, 30);
            blocks << b;
        }
        // A hidden widget's moves are held back until it shows.
        board.show();
        LeadBlock lead(blocks);
        QList<int> seen;
        // seen keeps every call in order, so the comparison also catches calls that repeat.
        lead.changed = [&seen](int i) { seen << i; };
        lead.setWatching(true);
        for (const QString &m : std::as_const(moves)) {
            const QStringList a = m.split(QLatin1Char(' '));
            QWidget *b = blocks[a[0].toInt()];
            // Only x changes; each block keeps its own row.
            b->move(a[1].toInt(), b->y());
        }
        QCOMPARE(seen, reported);
        QCOMPARE(lead.current(), current);
    }

    // Not watching, it follows nothing: no event filter on the blocks.
    void idleWhenNotWatching()
    {
        QWidget board;
        auto *b = new QWidget(&board);
        b->setGeometry(-100, 0, 100, 30);
        board.show();
        LeadBlock lead({b});
        int calls = 0;
        lead.changed = [&calls](int) { ++calls; };
        // A move made before watching starts is not followed, so no call is made.
        b->move(10, 0);
        QCOMPARE(calls, 0);
        // Even without watching, current() still finds block 0.
        QCOMPARE(lead.current(), 0);
        lead.setWatching(true);
        // Turning watching on reports the current lead at once.
        QCOMPARE(calls, 1);
        lead.setWatching(false);
        // Once watching stops, leaving the board reports nothing.
        b->move(-100, 0);
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(tst_LeadBlock)
#include "tst_LeadBlock.moc"
