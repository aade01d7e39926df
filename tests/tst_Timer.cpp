#include "Timer.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

// The platform timer: ticks while enabled with a positive interval, near intervals share
// one clock, and a timer whose tick would change nothing does not keep the clock running.
class tst_Timer : public QObject
{
    Q_OBJECT

private slots:
    void idleTimerRestsUntilItsTickMatters()
    {
        Timer t;
        t.setInterval(5);
        bool busy = false;
        int ticks = 0;
        connect(&t, &Timer::timeout, this, [&] { ++ticks; });
        t.setIdleTest([&] { return !busy; });
        QVERIFY(t.isTicking());
        QTRY_VERIFY_WITH_TIMEOUT(!t.isArmed(), 2000);
        QCOMPARE(ticks, 0);
        // Nobody tells the timer: it asks again before the thread next sleeps.
        busy = true;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
        QVERIFY(t.isArmed());
        busy = false;
        QTRY_VERIFY_WITH_TIMEOUT(!t.isArmed(), 2000);
    }

    void idleTimerTicksWithABusyOne()
    {
        Timer idle, busy;
        for (Timer *t : {&idle, &busy})
            t->setInterval(5);
        idle.setIdleTest([] { return true; });
        int idleTicks = 0, busyTicks = 0;
        connect(&idle, &Timer::timeout, this, [&] { ++idleTicks; });
        connect(&busy, &Timer::timeout, this, [&] { ++busyTicks; });
        QTRY_VERIFY_WITH_TIMEOUT(busyTicks >= 3, 2000);
        QVERIFY(idleTicks >= 2);
        QVERIFY(idle.sharesClockWith(&busy));
    }

    void sharedClocks_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("shared");
        QTest::newRow("100 and 100") << 100 << 100 << true;
        QTest::newRow("100 and 99") << 100 << 99 << true;
        QTest::newRow("100 and 105") << 100 << 105 << true;
        QTest::newRow("100 and 94") << 100 << 94 << false;
        QTest::newRow("10 and 100") << 10 << 100 << false;
    }
    void sharedClocks()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, shared);
        Timer a, b;
        a.setInterval(first);
        b.setInterval(second);
        QCOMPARE(a.sharesClockWith(&b), shared);
        // The interval read back is the one written, whatever clock serves it.
        QCOMPARE(b.interval(), second);
        b.setEnabled(false);
        QVERIFY(!a.sharesClockWith(&b));
        QVERIFY(!b.isArmed());
    }

    // A tick that runs a modal box's event loop holds up neither the other timers nor its
    // own clock, and is not entered again from inside that loop.
    void tickInANestedLoop()
    {
        Timer boxed, other;
        for (Timer *t : {&boxed, &other})
            t->setInterval(5);
        int depth = 0, deepest = 0, boxedTicks = 0, otherTicks = 0;
        QEventLoop box;
        connect(&other, &Timer::timeout, this, [&] {
            if (++otherTicks >= boxedTicks + 5)
                box.quit();
        });
        connect(&boxed, &Timer::timeout, this, [&] {
            ++boxedTicks;
            deepest = qMax(deepest, ++depth);
            if (boxedTicks == 1) {
                QTimer::singleShot(5000, &box, &QEventLoop::quit);
                box.exec();
            }
            --depth;
        });
        QTRY_VERIFY_WITH_TIMEOUT(boxedTicks >= 3, 5000);
        QVERIFY(otherTicks >= 6);
        QCOMPARE(deepest, 1);
    }

    // Behind a modal box that a tick opened, an idle timer wakes nobody; awake again after
    // the box, it ticks.
    void restsBehindABoxItsTickOpened()
    {
        Timer t;
        t.setInterval(5);
        bool idle = false, boxed = false, rested = false;
        int ticks = 0;
        t.setIdleTest([&] { return idle; });
        connect(&t, &Timer::timeout, this, [&] {
            ++ticks;
            if (boxed)
                return;
            boxed = idle = true;
            QEventLoop box;
            QTimer look;
            connect(&look, &QTimer::timeout, &box, [&] {
                rested = !t.isArmed();
                if (rested)
                    box.quit();
            });
            look.start(20);
            QTimer::singleShot(2000, &box, &QEventLoop::quit);
            box.exec();
        });
        QTRY_VERIFY_WITH_TIMEOUT(boxed, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(rested, 3000);
        QCOMPARE(ticks, 1);
        idle = false;
        t.setIdleTest([&] { return idle; });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 2000);
    }

    // Unlike an idle timer, a held one does not tick even while its clock runs for others;
    // what its owner set meanwhile holds once it is released.
    void heldTimerTicksForNobody()
    {
        Timer held, busy;
        for (Timer *t : {&held, &busy})
            t->setInterval(5);
        int heldTicks = 0, busyTicks = 0;
        connect(&held, &Timer::timeout, this, [&] { ++heldTicks; });
        connect(&busy, &Timer::timeout, this, [&] { ++busyTicks; });
        held.setHeld(true);
        held.setEnabled(false);
        held.setEnabled(true);
        QVERIFY(held.isHeld() && held.isTicking());
        QTRY_VERIFY_WITH_TIMEOUT(busyTicks >= 3, 2000);
        QCOMPARE(heldTicks, 0);
        QVERIFY(!held.sharesClockWith(&busy));
        busy.setHeld(true);
        QVERIFY(!busy.isArmed() && !held.isArmed());
        const int stoppedAt = busyTicks;
        held.setHeld(false);
        QTRY_VERIFY_WITH_TIMEOUT(heldTicks >= 2, 2000);
        QCOMPARE(busyTicks, stoppedAt);
        // Disabled while held: released, it stays off.
        busy.setEnabled(false);
        busy.setHeld(false);
        QVERIFY(!busy.isTicking() && !busy.sharesClockWith(&held));
    }

    void deletedInsideItsOwnTick()
    {
        auto *doomed = new Timer;
        Timer other;
        for (Timer *t : {doomed, &other})
            t->setInterval(5);
        int otherTicks = 0;
        connect(doomed, &Timer::timeout, doomed, [&] {
            Timer *t = doomed;
            doomed = nullptr;
            delete t;
        });
        connect(&other, &Timer::timeout, this, [&] { ++otherTicks; });
        QTRY_VERIFY_WITH_TIMEOUT(!doomed && otherTicks >= 3, 2000);
    }
};

QTEST_MAIN(tst_Timer)
#include "tst_Timer.moc"
