/*
 * Checks the window placement helpers through QtTest data rows. clamped moves a wanted top-left
 * point so that a window of a given size fits inside an area. beside picks a spot next to an
 * anchor rectangle that stays inside the area and away from a rectangle to keep clear. place is
 * run on a real QWidget, and its frame position is then read back against the primary screen's
 * available geometry.
 */
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

// Where windows go: moved in to the screen's free area, and beside another window.
class tst_WindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void clamped_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QSize game(946, 654);
        const QRect big(0, 0, 1920, 1200);
        const QRect small(0, 0, 1024, 768);
        QTest::newRow("fits") << QPoint(219, 422) << game << big << QPoint(219, 422);
        QTest::newRow("exactly to the corner") << QPoint(974, 546) << game << big << QPoint(974, 546);
        // On 1024 x 768, the 946 x 654 window can go no further than 1024 - 946 = 78 across and
        // 768 - 654 = 114 down, so 219, 422 becomes 78, 114.
        QTest::newRow("moved in on a small screen") << QPoint(219, 422) << game << small << QPoint(78, 114);
        QTest::newRow("off the top-left") << QPoint(-50, -20) << game << small << QPoint(0, 0);
        // The area starts at y 32, so y 10 is pushed down to 32, and x is capped at 78 as on the
        // plain small screen.
        QTest::newRow("panel at the top") << QPoint(219, 10) << game << QRect(0, 32, 1024, 736)
                                          << QPoint(78, 32);
        QTest::newRow("second screen") << QPoint(2000, 100) << game << QRect(1920, 0, 1280, 1024)
                                       << QPoint(2000, 100);
        // Both sides are larger than 800 x 600, so the area's top-left corner wins over its right
        // and bottom edges.
        QTest::newRow("larger than the area") << QPoint(219, 422) << game << QRect(0, 0, 800, 600)
                                              << QPoint(0, 0);
    }

    void clamped()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(WindowPlace::clamped(wanted, size, area), expected);
    }

    void beside_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect big(0, 0, 1920, 1200);
        const QRect small(0, 0, 1024, 768);
        // The game window and its input line at their stored positions.
        const QRect game(219, 422, 946, 654);
        const QRect input(235, 926, 273, 32);
        QTest::newRow("right") << game << input << big << QPoint(1165, 422);
        // On the right at x 219 + 946 = 1165, the 560-high window would end at 700 + 560 = 1260,
        // past 1200, so it is raised to 1200 - 560 = 640.
        QTest::newRow("right, moved up") << QRect(219, 700, 946, 400) << input << big << QPoint(1165, 640);
        // 900 + 946 + 640 passes 1920, so the left side is used: 900 - 640 = 260.
        QTest::newRow("left") << QRect(900, 100, 946, 654) << input << big << QPoint(260, 100);
        QTest::newRow("below") << QRect(100, 0, 900, 300) << input << QRect(0, 0, 1000, 900) << QPoint(100, 300);
        QTest::newRow("above") << QRect(100, 600, 900, 300) << input << QRect(0, 0, 1000, 900) << QPoint(100, 40);
        // On 1024 x 768 nothing fits beside the game window, moved in to 78, 114.
        QTest::newRow("top-right corner") << QRect(78, 114, 946, 654) << QRect(94, 618, 273, 32) << small
                                          << QPoint(384, 0);
        // In the row before, 0, 0 would also miss the input line, yet 384 = 1024 - 640 was taken.
        // Here the input line at x 700 blocks that top-right spot, so the top-left corner is used.
        QTest::newRow("top-left corner") << QRect(0, 0, 1024, 700) << QRect(700, 20, 273, 32) << small
                                         << QPoint(0, 0);
        // A keep-clear strip across the full width near the top blocks both top corners, so the
        // window goes to 1024 - 640 = 384 and 768 - 560 = 208.
        QTest::newRow("bottom corner") << QRect(0, 0, 1024, 700) << QRect(0, 20, 1024, 32) << small
                                       << QPoint(384, 208);
    }

    void beside()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, keepClear);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        // Besides the exact point, every result must lie wholly inside the area and must not touch
        // the keep-clear rectangle.
        const QSize help(640, 560);
        const QPoint at = WindowPlace::beside(anchor, help, area, keepClear);
        QCOMPARE(at, expected);
        QVERIFY(area.contains(QRect(at, help)));
        QVERIFY(!QRect(at, help).intersects(keepClear));
    }

    void placeOnScreen_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("stored") << QPoint(219, 122) << QPoint(219, 122);
        // QRect::bottom() is top + height - 1, so the lowest top edge for a 200-high window is
        // bottom() + 1 - 200.
        QTest::newRow("moved in") << QPoint(219, a.bottom() - 50) << QPoint(219, a.bottom() + 1 - 200);
        QTest::newRow("off screen") << QPoint(5000, 5000) << QPoint(a.right() + 1 - 300, a.bottom() + 1 - 200);
    }

    // The offscreen platform lets windows be placed, as X11 does.
    void placeOnScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        QWidget window;
        window.resize(300, 200);
        WindowPlace::place(&window, stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().topLeft(), expected);
    }
};

QTEST_MAIN(tst_WindowPlace)
#include "tst_WindowPlace.moc"
