/*
 * Checks that CaretRest sets the application's cursor flash time to 0 to rest the blink, and
 * restores it on the next key or mouse press or when destroyed. init sets 1000 ms, so each test
 * can see whether that value came back.
 */
#include "CaretRest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// The cursor's blink rests after a while without input and comes back with the next one.
class tst_CaretRest : public QObject
{
    Q_OBJECT
private slots:
    void init() { QApplication::setCursorFlashTime(1000); }

    void restsWithoutInput()
    {
        CaretRest caret;
        QVERIFY(caret.waiting());
        QCOMPARE(caret.RestAfterMs, 10000);
        // rest() is called directly instead of waiting RestAfterMs.
        caret.rest();
        QVERIFY(caret.resting());
        QCOMPARE(QApplication::cursorFlashTime(), 0);
    }

    void inputWakesIt_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("key press") << true;
        QTest::newRow("mouse press") << false;
    }

    void inputWakesIt()
    {
        QFETCH(bool, key);
        QLineEdit edit;
        edit.show();
        // The edit must be exposed before clicks reach it as input.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        CaretRest caret;
        caret.rest();
        if (key)
            QTest::keyClick(&edit, Qt::Key_A);
        else
            QTest::mouseClick(&edit, Qt::LeftButton);
        QVERIFY(!caret.resting());
        QVERIFY(caret.waiting());
        QCOMPARE(QApplication::cursorFlashTime(), 1000);
    }

    void desktopWithoutBlinkIsLeftAlone()
    {
        // Set to 0 before construction: the object then never waits and never changes the flash
        // time.
        QApplication::setCursorFlashTime(0);
        CaretRest caret;
        QVERIFY(!caret.waiting());
        QLineEdit edit;
        QTest::keyClick(&edit, Qt::Key_A);
        QVERIFY(!caret.waiting());
        QCOMPARE(QApplication::cursorFlashTime(), 0);
    }

    void givesTheBlinkBackWhenGone()
    {
        {
            CaretRest caret;
            caret.rest();
        }
        // Destroyed while resting, it has given the 1000 ms flash time back.
        QCOMPARE(QApplication::cursorFlashTime(), 1000);
    }
};

QTEST_MAIN(tst_CaretRest)
#include "tst_CaretRest.moc"
