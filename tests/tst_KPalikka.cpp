#include "KLauta.h"
#include "KPalikka.h"
#include "KelmosError.h"
#include "Random.h"
#include "TestSupport.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

class tst_KPalikka : public QObject
{
    Q_OBJECT

private:
    const QString FDb = QStringLiteral("tst_kpalikka_words.mdb");

    // A board of width W with its table open, and a block of fixed width 100 on it.
    struct Fixture
    {
        TKLauta board;
        TKPalikka *block;
        Fixture(int W, bool open = true)
        {
            board.resize(W, 425);
            board.SetDbName(QStringLiteral("tst_kpalikka_words.mdb"));
            board.SetKTableName(QStringLiteral("kelmos"));
            if (open)
                board.SetTableActive(true);
            block = new TKPalikka(&board);
            block->SetTimerActive(false);
            block->setAutoSize(false);
            block->resize(100, 33);
            block->SetLaudanNimi(&board);
        }
        // Puts the block's right edge at R.
        void rightEdgeAt(int R) { block->move(R - block->width(), 10); }
    };

private slots:
    void initTestCase()
    {
        makeWordDb(QCoreApplication::applicationDirPath() + '/' + FDb, "kelmos",
                   {{"kissa", "katt", "cat"}, {"koira", "hund", "dog"}, {"talo", "hus", "house"}});
    }
    void cleanupTestCase() { QFile::remove(QCoreApplication::applicationDirPath() + '/' + FDb); }

    void newBlock()
    {
        TKPalikka b;
        QVERIFY(b.TimerActive());
        QCOMPARE(b.TimerInterval(), 10);
        QCOMPARE(b.Vauhti(), 0);
        QVERIFY(!b.LaudanNimi());
        QVERIFY(b.autoSize());
        QCOMPARE(b.borderStyle(), Kelmos::sbsSunken);
        QCOMPARE(b.font().pointSize(), 18);
        QVERIFY(b.findChild<Timer *>()->isTicking());
        // A caption write refits the width before it returns.
        b.setCaption("a");
        const int narrow = b.width();
        b.setCaption("aaaaaaaaaaaa");
        QVERIFY(b.width() > narrow);
    }

    void colourTable_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("colour");
        const int expected[] = {32768, 65535, 255, 128, 32896, 8388608, 65280, 8388736, 8421376, 16777215};
        for (int n = 0; n < 10; ++n)
            QTest::addRow("%d", n) << n << expected[n];
        QTest::newRow("10") << 10 << 32768;
        QTest::newRow("-1") << -1 << 32768;
    }
    void colourTable()
    {
        QFETCH(int, number);
        QFETCH(int, colour);
        TKPalikka b;
        b.VaihdaVari(number);
        QCOMPARE(b.color(), colour);
    }

    void zones_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("R");
        QTest::addColumn<int>("zone"); // 0 green, 1 yellow, 2 yellow then a random draw
        QTest::newRow("900/299") << 900 << 299 << 0;
        QTest::newRow("900/300") << 900 << 300 << 1;
        QTest::newRow("900/599") << 900 << 599 << 1;
        QTest::newRow("900/600") << 900 << 600 << 2;
        QTest::newRow("914/304") << 914 << 304 << 0;
        QTest::newRow("914/305") << 914 << 305 << 1;
        QTest::newRow("914/609") << 914 << 609 << 1;
        QTest::newRow("914/610") << 914 << 610 << 2;
    }
    void zones()
    {
        QFETCH(int, W);
        QFETCH(int, R);
        QFETCH(int, zone);
        Fixture f(W);
        for (quint32 seed = 1; seed <= 20; ++seed) {
            Random::seed(seed);
            const TColor drawn = TKPalikka::colorOf(Random::below(10));
            Random::seed(seed);
            f.rightEdgeAt(R);
            f.block->VaihdetaankoVari();
            QCOMPARE(f.block->color(), zone == 0 ? clGreen : zone == 1 ? clYellow : drawn);
        }
    }

    void missLine_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("R"); // right edge after the move
        QTest::addColumn<bool>("miss");
        QTest::newRow("speed 5, 894") << 5 << 894 << false;
        QTest::newRow("speed 5, 895") << 5 << 895 << true;
        QTest::newRow("standing, 899") << 0 << 899 << false;
        QTest::newRow("standing, 900") << 0 << 900 << true;
        QTest::newRow("backwards, 2000") << -3 << 2000 << true;
    }
    void missLine()
    {
        QFETCH(int, speed);
        QFETCH(int, R);
        QFETCH(bool, miss);
        Fixture f(900);
        f.block->SetVauhti(speed);
        f.rightEdgeAt(R - speed);
        f.block->KelmosTimer();
        QCOMPARE(f.board.RoskiksenTulos(), miss ? 1 : 0);
        if (miss) {
            QCOMPARE(f.block->caption(), QString("kissa"));
            QCOMPARE(f.block->x(), 1 - f.block->width());
            QCOMPARE(f.block->Vauhti(), speed);
        } else {
            QCOMPARE(f.block->x() + f.block->width(), R);
        }
    }

    void refillsFromSeveralBlocks()
    {
        Fixture f(900);
        TKPalikka second(&f.board);
        second.SetTimerActive(false);
        QStringList words;
        for (int i = 0; i < 4; ++i) {
            TKPalikka *b = i % 2 ? &second : f.block;
            b->setAutoSize(true);
            b->Seuraava(&f.board);
            words << b->caption();
            QCOMPARE(b->x() + b->width(), 1);
        }
        QCOMPARE(words, QStringList({"kissa", "koira", "talo", "kissa"}));
    }

    // A refill that fails still leaves the miss counted and the block parked; the error
    // reaches the error box and the timer goes on.
    void refillGuard()
    {
        Fixture f(900, false);
        f.rightEdgeAt(900);
        f.block->setColor(clRed);
        QVERIFY_THROWS_EXCEPTION(KelmosError, f.block->KelmosTimer());
        QCOMPARE(f.board.RoskiksenTulos(), 1);
        QCOMPARE(f.block->color(), clGreen);
        QCOMPARE(f.block->x(), 1 - f.block->width());

        BoxWatcher boxes;
        f.rightEdgeAt(900);
        f.block->SetTimerInterval(1);
        f.block->SetTimerActive(true);
        QTRY_VERIFY(!boxes.boxes.isEmpty());
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes.at(0).text, QString("List index out of bounds (0)"));
        QVERIFY(f.board.RoskiksenTulos() >= 2);
        QVERIFY(f.block->findChild<Timer *>()->isTicking());
    }

    void speedNeedsABoard()
    {
        BoxWatcher boxes;
        TKPalikka b;
        b.SetVauhti(0);
        b.SetVauhti(5);
        b.SetVauhti(-3);
        QCOMPARE(b.Vauhti(), 0);
        QCOMPARE(boxes.boxes.size(), 3);
        QCOMPARE(boxes.boxes.at(0).title, QString("Warning"));
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Olet unohtanut antaa Kelmos -laudan nimen (->property LaudanNimi). "
                                   "Tarkista myös, että KLaudan tietokanta on aktiivinen (=TableActive -> True)"));
        TKLauta board;
        b.SetLaudanNimi(&board);
        b.SetVauhti(4);
        b.SetLaudanNimi(nullptr);
        QCOMPARE(b.Vauhti(), 4);
        QCOMPARE(boxes.boxes.size(), 3);
    }

    void intervalZeroStopsTheTicks()
    {
        TKPalikka b;
        b.SetTimerInterval(0);
        QVERIFY(b.TimerActive());
        QCOMPARE(b.TimerInterval(), 0);
        QVERIFY(!b.findChild<Timer *>()->isTicking());
        b.SetTimerInterval(100);
        QVERIFY(b.findChild<Timer *>()->isTicking());
        b.SetTimerActive(false);
        QVERIFY(!b.findChild<Timer *>()->isTicking());
    }

    void blockWithoutParentOrBoard()
    {
        TKPalikka orphan;
        orphan.KelmosTimer(); // skipped, no crash

        Fixture f(900);
        f.block->SetLaudanNimi(nullptr);
        f.rightEdgeAt(950);
        f.block->KelmosTimer();
        QCOMPARE(f.board.RoskiksenTulos(), 0);

        auto *board = new TKLauta;
        TKPalikka b;
        b.SetLaudanNimi(board);
        delete board;
        QVERIFY(!b.LaudanNimi());
    }

    // A standing block in its zone's colour short of the miss line has nothing to do at a
    // tick, so its timer rests; anything that gives a tick work wakes it again.
    void standingBlockRests_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("board on show") << true;
        QTest::newRow("board hidden") << false;
    }
    void standingBlockRests()
    {
        QFETCH(bool, shown);
        Fixture f(900);
        if (shown) {
            f.board.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.board));
        }
        Timer *timer = f.block->findChild<Timer *>();
        f.rightEdgeAt(400);
        f.block->SetTimerActive(true);
        QTRY_COMPARE(f.block->color(), clYellow);
        QTRY_VERIFY(!timer->isArmed());
        QVERIFY(timer->isTicking());

        // Narrowed: the next tick counts the miss, as the tick tests the parent's width afresh.
        f.board.resize(400, 425);
        QTRY_COMPARE(f.board.RoskiksenTulos(), 1);
        QCOMPARE(f.block->x(), 1 - f.block->width());
        QTRY_VERIFY(!timer->isArmed());
        QCOMPARE(f.board.RoskiksenTulos(), 1);

        // A speed sets it moving at once.
        f.block->SetVauhti(3);
        QTRY_VERIFY(f.block->x() > 1 - f.block->width());
        f.block->SetVauhti(0);

        // A colour from outside is put right at the next tick.
        f.rightEdgeAt(50);
        QTRY_COMPARE(f.block->color(), clGreen);
        f.block->setColor(clRed);
        QTRY_COMPARE(f.block->color(), clGreen);
    }

    void tickThatChangesNothing_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("R");
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<bool>("nothing");
        QTest::newRow("left third, green") << 0 << 299 << clGreen << true;
        QTest::newRow("left third, red") << 0 << 299 << clRed << false;
        QTest::newRow("middle third, yellow") << 0 << 599 << clYellow << true;
        QTest::newRow("middle third, green") << 0 << 300 << clGreen << false;
        QTest::newRow("last third: a new colour each tick") << 0 << 600 << clYellow << false;
        QTest::newRow("at the miss line") << 0 << 900 << clYellow << false;
        QTest::newRow("moving") << 1 << 100 << clGreen << false;
        QTest::newRow("moving backwards") << -1 << 100 << clGreen << false;
    }
    void tickThatChangesNothing()
    {
        QFETCH(int, speed);
        QFETCH(int, R);
        QFETCH(TColor, colour);
        QFETCH(bool, nothing);
        Fixture f(900);
        f.block->SetVauhti(speed);
        f.rightEdgeAt(R);
        f.block->setColor(colour);
        QCOMPARE(f.block->TickChangesNothing(), nothing);
        const int misses = f.board.RoskiksenTulos();
        const QPoint at = f.block->pos();
        if (nothing) {
            f.block->KelmosTimer();
            QCOMPARE(f.block->pos(), at);
            QCOMPARE(f.block->color(), colour);
            QCOMPARE(f.board.RoskiksenTulos(), misses);
        }
    }

    // Dictation: the same mark on every block, to the eye and to assistive technology,
    // while the caption and the answer stay the word; off gives the word back.
    void displayMask()
    {
        Fixture f(1000);
        f.block->Seuraava(&f.board);
        const QString word = f.block->caption();
        const QImage seen = f.block->grab().toImage();
        f.block->setDisplayMask(true);
        QVERIFY(f.block->displayMask());
        QCOMPARE(f.block->accessibleName(), QString::fromUtf8(TKPalikka::MaskMark));
        QCOMPARE(f.block->caption(), word);
        QCOMPARE(f.block->answer(), word);
        const QImage masked = f.block->grab().toImage();
        QVERIFY(masked != seen);
        // Another word under the mark looks the same.
        f.block->Seuraava(&f.board);
        QVERIFY(f.block->caption() != word);
        QCOMPARE(f.block->grab().toImage(), masked);
        f.block->setDisplayMask(false);
        QVERIFY(f.block->accessibleName().isEmpty());
        QVERIFY(f.block->grab().toImage() != masked);
    }

    void boardByName()
    {
        QWidget window;
        auto *board = new TKLauta(&window);
        board->setObjectName("KLauta1");
        auto *b = new TKPalikka(board);
        b->setProperty("LaudanNimi", "KLauta1");
        QCOMPARE(b->LaudanNimi(), board);
        QCOMPARE(b->property("LaudanNimi").toString(), QString("KLauta1"));
    }
};

QTEST_MAIN(tst_KPalikka)
#include "tst_KPalikka.moc"
