#include "Dialogs.h"
#include "GamePause.h"
#include "GameWindowFixture.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "Lautha.h"
#include "TestSupport.h"
#include "Timer.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QtTest>

#include <memory>

// The pause in the game window, with the window's real timers running: its database beside
// the test program, its pictures in a working directory of its own, settings in Qt's test folder.
class tst_GamePause : public QObject, private GameWindowFixture
{
    Q_OBJECT

private:
    TKPalikka *block(int i) const { return F->AnnaPalikka(i); }

    QList<Timer *> timers() const { return F->findChildren<Timer *>(); }

    QVector<int> places() const
    {
        QVector<int> all;
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            all << block(i)->x() << block(i)->Vauhti();
        return all;
    }

    int movingBlock() const
    {
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            if (block(i)->Vauhti() > 0)
                return i;
        }
        return -1;
    }

    // Keys go where the player's would: to the focused widget, or to the window.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : F.get();
        QTest::keyClick(to, k, mods);
    }

    void act(const QString &what)
    {
        if (what == "Pause")
            key(Qt::Key_Pause);
        else if (what == "Ctrl+P")
            key(Qt::Key_P, Qt::ControlModifier);
        else if (what == "item")
            F->Pause1->trigger();
        else if (what == "F2")
            key(Qt::Key_F2);
        else if (what == "Highscore")
            F->Exit1->trigger();
        else if (what == "error")
            ShowErrorBox(QString::fromUtf8("Sanataulua ei voi lukea."));
        else if (what == "Missed answers")
            F->Missedanswers1->trigger();
        else if (what == "typing") {
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : F.get();
            QTest::keyClicks(to, "sana");
            QTest::keyClick(to, Qt::Key_Return);
        } else
            QVERIFY2(what.isEmpty(), qPrintable(what));
    }

    // Time for the blocks' clock to beat twice, told by a clock of the same beat that no
    // pause holds.
    void twoBeats()
    {
        Timer beat;
        beat.setInterval(TFormTesti::TickInterval);
        int beats = 0;
        connect(&beat, &Timer::timeout, this, [&] { ++beats; });
        QTRY_VERIFY_WITH_TIMEOUT(beats >= 2, 3000);
    }

    void verifyHeld(bool held)
    {
        QCOMPARE(F->pause()->holds(), held);
        QVERIFY(timers().size() >= TFormTesti::BlockCount + 1);
        for (Timer *t : timers()) {
            QCOMPARE(t->isHeld(), held);
            if (held)
                QVERIFY(!t->isArmed());
        }
        QLabel *cover = F->pause()->cover();
        QCOMPARE(cover->isVisible(), held);
        QCOMPARE(F->Edit1->isEnabled(), !held);
        if (held) {
            QCOMPARE(cover->geometry(), F->KLauta1->rect());
            QCOMPARE(F->KLauta1->children().last(), cover);
            QVERIFY(cover->text().contains("Tauko"));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName()));
        makeWordDb(dbPath(), "kelmos", numberedRows(40));
        QVERIFY(addPicture("a.bmp", Qt::darkGreen));
        enterPictures();
    }

    void init()
    {
        QSettings().clear();
        F = std::make_unique<TFormTesti>();
        F->show();
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
    }

    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        QSettings().clear();
        leavePictures();
        QFile::remove(dbPath());
    }

    void menuItem()
    {
        QVERIFY(F->Options1->actions().contains(F->Pause1));
        QCOMPARE(F->Pause1->text(), QString("&Pause"));
        QVERIFY(F->Pause1->isCheckable() && !F->Pause1->isChecked());
        QCOMPARE(F->Pause1->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::Key_P)}));
        // Unused, it changes nothing: no timer held, the board in sight.
        verifyHeld(false);
    }

    void pauseAndGoOn_data()
    {
        QTest::addColumn<QString>("pauseBy");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("heldBehindBox");
        QTest::newRow("Pause, Pause") << "Pause" << "Pause" << false << false;
        QTest::newRow("Ctrl+P, Ctrl+P") << "Ctrl+P" << "Ctrl+P" << false << false;
        QTest::newRow("item, item") << "item" << "item" << false << false;
        QTest::newRow("Pause, Ctrl+P") << "Pause" << "Ctrl+P" << false << false;
        QTest::newRow("Ctrl+P, item") << "Ctrl+P" << "item" << false << false;
        QTest::newRow("item, Pause") << "item" << "Pause" << false << false;
        QTest::newRow("Pause, F2") << "Pause" << "F2" << false << false;
        QTest::newRow("Pause, typing") << "Pause" << "typing" << true << false;
        QTest::newRow("Pause, Highscore") << "Pause" << "Highscore" << true << true;
        QTest::newRow("Ctrl+P, error box") << "Ctrl+P" << "error" << true << true;
        QTest::newRow("item, Missed answers") << "item" << "Missed answers" << true << true;
        QTest::newRow("no pause, Highscore") << "" << "Highscore" << false << false;
        QTest::newRow("no pause, error box") << "" << "error" << false << false;
        QTest::newRow("no pause, Missed answers") << "" << "Missed answers" << false << true;
    }
    void pauseAndGoOn()
    {
        QFETCH(QString, pauseBy);
        QFETCH(QString, then);
        QFETCH(bool, paused);
        QFETCH(bool, heldBehindBox);
        key(Qt::Key_F2);
        const int moving = movingBlock();
        QVERIFY(moving >= 0);
        const int start = block(moving)->x();
        QTRY_VERIFY_WITH_TIMEOUT(block(moving)->x() > start, 3000);
        block(moving)->setCaption("sana");
        F->Edit1->setText("ka");
        const bool pausing = !pauseBy.isEmpty();
        act(pauseBy);
        verifyHeld(pausing);
        QCOMPARE(F->Pause1->isChecked(), pausing);
        // A block one step from the edge counts no miss while the game is paused.
        if (pausing) {
            block(moving)->move(F->KLauta1->width() - block(moving)->width() - 1, block(moving)->y());
            const QVector<int> before = places();
            twoBeats();
            QCOMPARE(places(), before);
            QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        }

        BoxWatcher boxes;
        bool heldWhileOpen = false;
        boxes.whileOpen = [&](QMessageBox *) { heldWhileOpen = F->pause()->holds(); };
        const QVector<int> before = places();
        act(then);
        QCOMPARE(heldWhileOpen, heldBehindBox);
        QCOMPARE(F->pause()->isPaused(), paused);
        QCOMPARE(F->Pause1->isChecked(), paused);
        verifyHeld(paused);
        QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        if (paused) {
            // Typed keys went nowhere: no hit, and the line keeps what it had.
            QCOMPARE(places(), before);
            QCOMPARE(F->score(), 0);
            QCOMPARE(F->Edit1->text(), QString("ka"));
            return;
        }
        // The window's focus, which the input line takes back when the window is active again.
        QCOMPARE(F->focusWidget(), F->Edit1);
        QVERIFY(F->Timer1->isTicking());
        // F2 is a new game; the other keys go on with the same one.
        QCOMPARE(block(moving)->caption() != "sana", then == "F2");
        QVERIFY(movingBlock() >= 0);
        // The game goes on where it stood.
        const int at = block(movingBlock())->x();
        QTRY_VERIFY_WITH_TIMEOUT(block(movingBlock())->x() != at, 3000);
    }

    // Whatever the blocks show, the paused board looks the same.
    void coverHidesTheWords()
    {
        key(Qt::Key_F2);
        key(Qt::Key_Pause);
        const QImage first = F->KLauta1->grab().toImage();
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            block(i)->setCaption(QString("toinen%1").arg(i));
            block(i)->move(100 + 10 * i, block(i)->y());
        }
        QCOMPARE(F->KLauta1->grab().toImage(), first);
        QVERIFY(F->pause()->cover()->text().contains("Ctrl+P"));
        F->resize(F->width() + 200, F->height() + 50);
        QTRY_COMPARE(F->pause()->cover()->geometry(), F->KLauta1->rect());
        key(Qt::Key_Pause);
        QVERIFY(F->KLauta1->grab().toImage() != first);
    }

    // The list of missed answers holds a running game while it is open, under a cover of
    // its own; the game goes on when it closes.
    void missedAnswersHoldTheGame()
    {
        key(Qt::Key_F2);
        BoxWatcher boxes;
        bool checked = false;
        boxes.whileOpen = [&](QMessageBox *) {
            verifyHeld(true);
            QVERIFY(!F->Pause1->isChecked());
            QVERIFY(F->pause()->cover()->text().contains(QString::fromUtf8(GamePause::BoxHint)));
            checked = true;
        };
        F->Missedanswers1->trigger();
        QVERIFY(checked);
        QCOMPARE(boxes.boxes.size(), 1);
        verifyHeld(false);
        QVERIFY(F->Timer1->isTicking());
    }
};

QTEST_MAIN(tst_GamePause)
#include "tst_GamePause.moc"
