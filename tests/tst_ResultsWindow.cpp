/*
 * Tests for the results window and the pieces it is built on: where it is placed beside the game
 * window and how it remembers its place, keyboard focus and access keys, date and header
 * formatting, following the game's level and list, the warning when a CSV save fails, and the
 * chart's moving average. Each test gets a fresh ResultsStore in the temporary folder and empty
 * settings from init(). The window reads the current selection through a callback over FSelection,
 * so a test changes FSelection before building or refreshing the window.
 */
#include "GameResults.h"
#include "GameWindowFixture.h"
#include "ProgressChart.h"
#include "ResultsStore.h"
#include "ResultsWindow.h"
#include "WordLists.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

// The Results window itself: where it opens and how it keeps its place, what it follows
// of the game, the keyboard, its dates and headers, and the averages of its chart.
class tst_ResultsWindow : public QObject, private GameWindowFixture
{
    Q_OBJECT

    QTemporaryDir FDir;
    // Recreated by init() for every test and destroyed by cleanup() before its file is removed, so
    // no test sees another test's games.
    std::unique_ptr<ResultsStore> FStore;
    // The selection the window's callback hands out: empty strings and the level name that
    // longNameOnScreen expects at the end of the heading; init() puts it back to this value.
    ResultsWindow::Selection FSelection{QString(), QString(), QStringLiteral("Hacker")};

    std::unique_ptr<ResultsWindow> makeWindow()
    {
        // The lambda captures this and returns FSelection when it is called, so the window sees
        // whatever FSelection holds at that moment, not a copy taken here.
        return std::make_unique<ResultsWindow>(FStore.get(), [this] { return FSelection; });
    }

    // Stores one game with fixed counts and the given score, and returns whether the store
    // accepted it.
    bool recordGame(const QDateTime &started, int score)
    {
        GameRecord g;
        // The start is stored in UTC. finnishDates passes a local time, so the clock time it
        // expects back depends on the window converting to local time again.
        g.started = started.toUTC();
        g.level = QStringLiteral("Hacker");
        g.score = score;
        g.wordsHit = 3;
        g.charsHit = 12;
        g.playedMs = 60000;
        return FStore->record(g);
    }

    // initTestCase checks that a primary screen exists before any test calls this.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

private slots:
    // Builds the shared word database (40 numbered rows in table kelmos) and a picture once for
    // the whole run. The game-window tests need both.
    void initTestCase()
    {
        QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName()));
        QVERIFY(QGuiApplication::primaryScreen());
        makeWordDb(dbPath(), "kelmos", numberedRows(40));
        QVERIFY(addPicture("a.bmp", Qt::red));
        enterPictures();
    }

    // Clearing the settings here means a window place saved by one test cannot move the next
    // test's window. keepsPlace depends on settings only within a single test.
    void init()
    {
        QSettings().clear();
        FSelection = {QString(), QString(), QStringLiteral("Hacker")};
        FStore = std::make_unique<ResultsStore>(FDir.path());
        QVERIFY(FStore->open());
    }

    // The game window goes first and the store second, so the store is released before its file is
    // deleted and the next init() starts from an empty file.
    void cleanup()
    {
        F.reset();
        FStore.reset();
        QFile::remove(QDir(FDir.path()).filePath(ResultsStore::FileName));
    }

    void cleanupTestCase()
    {
        leavePictures();
        QFile::remove(dbPath());
        QSettings().clear();
        QDir(WordLists::dataDir()).removeRecursively();
    }

    // Beside the game window where there is room, else shrunk into the room there is,
    // never over the menu bar and board while a place clear of them exists.
    void placeBeside_data()
    {
        // Area 1920x1200, preferred size 640x440, smallest size 300x250. For example, in "right,
        // shrunk to the room" only 1920-1500 = 420 pixels remain to the right. That is narrower
        // than 640 but wider than 300, so the window takes x=1500 and width 420.
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 1920, 1200);
        QTest::newRow("right, whole") << QRect(100, 100, 946, 654) << QRect(100, 100, 946, 560)
                                      << QRect(1046, 100, 640, 440);
        QTest::newRow("left, whole") << QRect(1000, 100, 900, 654) << QRect(1000, 100, 900, 560)
                                     << QRect(360, 100, 640, 440);
        QTest::newRow("right, shrunk to the room") << QRect(0, 0, 1500, 1100) << QRect(0, 0, 1500, 1000)
                                                   << QRect(1500, 0, 420, 440);
        // There is no room at either side of a full-width anchor. The window goes directly below
        // the 800-pixel board and is 1200-800 = 400 high. It overlaps the anchor's input line but
        // not the area that must stay clear.
        QTest::newRow("under the board, over the input line") << QRect(0, 0, 1920, 1100) << QRect(0, 0, 1920, 800)
                                                              << QRect(0, 800, 640, 400);
    }

    void placeBeside()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, keepClear);
        QFETCH(QRect, expected);
        const QRect area(0, 0, 1920, 1200);
        // Arguments: anchor, area to keep clear, preferred size, smallest size, screen area.
        const QRect spot = ResultsWindow::placeBeside(anchor, keepClear, QSize(640, 440), QSize(300, 250), area);
        QCOMPARE(spot, expected);
        // Apart from the exact rect, every row must also stay on the screen and clear of
        // keepClear.
        QVERIFY(area.contains(spot));
        QVERIFY(!spot.intersects(keepClear));
    }

    // A list named longer than the screen is wide: the window still fits, Sulje in it.
    void longNameOnScreen()
    {
        // Each repeat is 28 characters, so 20 repeats plus the suffix make 569 characters, far
        // wider than any screen.
        const QString name = QString("hyvin-pitkä-sanalistan-nimi-").repeated(20) + "loppu.tsv";
        FSelection.listName = name;
        QWidget game;
        // A small game window at the top left, with a board inside it, leaves room beside it for
        // the results window.
        game.setGeometry(0, 0, 250, 200);
        auto *board = new QWidget(&game);
        board->setGeometry(0, 20, 250, 150);
        std::unique_ptr<ResultsWindow> w = makeWindow();
        w->refresh();
        w->showBeside(&game, board);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QRect area = screenArea();
        // On failure the message prints the frame's position and size.
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
            .arg(w->x()).arg(w->y()).arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
        QVERIFY(!w->frameGeometry().intersects(game.frameGeometry()));
        const QRect close(w->closeButton()->mapToGlobal(QPoint(0, 0)), w->closeButton()->size());
        QVERIFY(area.contains(close));
        // The long name is elided with an ellipsis while the heading still ends with the level,
        // and the tooltip keeps the name whole.
        QVERIFY(w->headingLabel()->text().contains(QChar(0x2026)));
        QVERIFY(w->headingLabel()->text().endsWith("taso: Hacker"));
        QVERIFY(w->headingLabel()->toolTip().contains(name));
    }

    // Where the player left it, the next run; moved in when the screen is smaller now.
    void keepsPlace_data()
    {
        QTest::addColumn<QRect>("left");
        QTest::addColumn<bool>("asLeft");
        // Only the "same screen" row must come back at exactly the same rect. The other two rows
        // need only end up on the screen.
        QTest::newRow("same screen") << QRect(40, 30, 500, 380) << true;
        QTest::newRow("off the screen now") << QRect(5000, 4000, 500, 380) << false;
        QTest::newRow("larger than the screen now") << QRect(0, 0, 5000, 4000) << false;
    }

    void keepsPlace()
    {
        QFETCH(QRect, left);
        QFETCH(bool, asLeft);
        QWidget game;
        game.setGeometry(0, 0, 250, 200);
        {
            // The inner block destroys the first window before the second one is made, so whatever
            // the first window stores of its place is written before the second window reads it.
            std::unique_ptr<ResultsWindow> w = makeWindow();
            w->showBeside(&game, nullptr);
            w->setGeometry(left);
            w->close();
        }
        std::unique_ptr<ResultsWindow> again = makeWindow();
        again->showBeside(&game, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        if (asLeft)
            QCOMPARE(again->geometry(), left);
        // This holds for every row, including the ones moved in or shrunk from outside the screen.
        QVERIFY(screenArea().contains(again->frameGeometry()));
    }

    // Escape closes it; Tab goes from the table to the buttons and round, and the access
    // keys reach the tabs and the buttons.
    void keyboard()
    {
        std::unique_ptr<ResultsWindow> w = makeWindow();
        w->refresh();
        // With no game window and no board, showBeside still places and shows the window.
        w->showBeside(nullptr, nullptr);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->bestTable()->setFocus();
        QCOMPARE(QApplication::focusWidget(), w->bestTable());
        // Expected Tab order: table, CSV button, close button, tab bar, and back to the table.
        // Backtab reverses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->csvButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->closeButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->tabs()->tabBar()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->bestTable());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->tabs()->tabBar()));

        // Alt+K, Alt+H and Alt+P switch to tabs 1, 2 and 0, so each tab's access key works from
        // any tab.
        QTest::keyClick(w.get(), Qt::Key_K, Qt::AltModifier);
        QCOMPARE(w->tabs()->currentIndex(), 1);
        QTest::keyClick(w.get(), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(w->tabs()->currentIndex(), 2);
        QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        // The '&' in each button text marks its access key.
        QVERIFY(w->csvButton()->text().contains('&'));
        QVERIFY(w->closeButton()->text().contains('&'));

        w->bestTable()->setFocus();
        // Escape sent to the focused table hides the window without destroying it, so it can be
        // shown again below.
        QTest::keyClick(w->bestTable(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        w->showBeside(nullptr, nullptr);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // A button's access key clicks it after its pressed look has shown.
        QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
        // Alt+S is the key that closes the window here.
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 2000);
    }

    // Finnish dates whatever the locale: ctest runs this test under LANG=C.
    void finnishDates()
    {
        // The two games are recorded with different scores and dates so both table rows can be
        // checked.
        QVERIFY(recordGame(QDateTime(QDate(2026, 12, 17), QTime(14, 5)), 120));
        QVERIFY(recordGame(QDateTime(QDate(2027, 1, 2), QTime(9, 30)), 80));
        std::unique_ptr<ResultsWindow> w = makeWindow();
        w->refresh();
        QCOMPARE(w->bestTable()->rowCount(), 2);
        // Column 1 holds the start date: day and month without leading zeros, and a dot between
        // hours and minutes. 9:30 shows as "9.30".
        QCOMPARE(w->bestTable()->item(0, 1)->text(), QString("17.12.2026 14.05"));
        QCOMPARE(w->bestTable()->item(1, 1)->text(), QString("2.1.2027 9.30"));
    }

    // Every header whole, also "Merkkiä minuutissa" over its short numbers.
    void headersWhole()
    {
        QVERIFY(recordGame(QDateTime::currentDateTime(), 5));
        std::unique_ptr<ResultsWindow> w = makeWindow();
        w->refresh();
        w->showBeside(nullptr, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The check runs only after the window is exposed, so the headers have been laid out at
        // their real sizes.
        for (QTableWidget *table : {w->bestTable(), w->missedTable()}) {
            QHeaderView *header = table->horizontalHeader();
            for (int c = 0; c < table->columnCount(); ++c) {
                const QString text = table->horizontalHeaderItem(c)->text();
                // A section must be at least its size hint and wider than its text's advance in
                // the header font, so no header text is cut off.
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(text));
                QVERIFY2(header->sectionSize(c) > header->fontMetrics().horizontalAdvance(text), qPrintable(text));
            }
        }
    }

    // The level and list in play, at once, also when the game before had no hit.
    void followsGame_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("heading");
        QTest::newRow("level") << "level" << "taso: Guru";
        QTest::newRow("list") << "list" << "Sanalista: omat.tsv";
        QTest::newRow("game's own words") << "builtin" << "Sanalista: pelin omat sanat";
    }

    void followsGame()
    {
        QFETCH(QString, change);
        QFETCH(QString, heading);
        // A two-row tab-separated list in the temporary folder, used as the "list" that is
        // switched to.
        QFile list(FDir.filePath("omat.tsv"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("kuu\tmåne\tmoon\naurinko\tsol\tsun\n");
        list.close();
        openStillWindow();
        BoxWatcher boxes;
        // The built-in row first switches to the file list, so that switching back to the built-in
        // words is a change the heading must follow.
        if (change == "builtin") {
            F->openWordList(list.fileName());
            waitForWordList();
        }
        F->results()->resultsAction()->trigger();
        ResultsWindow *w = F->results()->resultsWindow();
        QVERIFY(w && w->isVisible());
        // The heading must not already show the expected text. Otherwise the check after the
        // change would pass without the window following anything.
        QVERIFY(!w->headingLabel()->toolTip().contains(heading));
        if (change == "level")
            F->Guru1->trigger();
        else if (change == "list") {
            F->openWordList(list.fileName());
            waitForWordList();
        } else
            F->BuiltIn1->trigger();
        // No refresh() is called, so the heading must update from the game's own change alone.
        QVERIFY2(w->headingLabel()->toolTip().contains(heading), qPrintable(w->headingLabel()->toolTip()));
        QVERIFY2(w->headingLabel()->text().contains(heading), qPrintable(w->headingLabel()->text()));
        // None of the three changes may raise a message box.
        QVERIFY(boxes.boxes.isEmpty());
    }

    // A CSV file that cannot be written: a box titled in Finnish.
    void cautionTitle()
    {
        std::unique_ptr<ResultsWindow> w = makeWindow();
        // askFile is replaced so no file dialog opens. The returned path is in a folder that does
        // not exist, so writing it fails.
        w->askFile = [this](QWidget *) { return FDir.filePath("no/such/folder/tulokset.csv"); };
        BoxWatcher boxes;
        w->saveCsv();
        // Exactly one box: the failed save warns once.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, QString("Varoitus"));
        QVERIFY(boxes.boxes.at(0).text.startsWith("Tuloksia ei voitu tallentaa"));
    }

    void movingAverage_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("span");
        QTest::addColumn<QVector<double>>("expected");
        // Each mean covers the last `span` values up to that point, and fewer at the start.
        QTest::newRow("none") << QVector<double>{} << 10 << QVector<double>{};
        QTest::newRow("one") << QVector<double>{7} << 10 << QVector<double>{7};
        QTest::newRow("fewer than the span") << QVector<double>{10, 20, 60} << 10 << QVector<double>{10, 15, 30};
        // Check for span 3 at index 4: (9+12+0)/3 = 7; at index 5: (12+0+3)/3 = 5.
        QTest::newRow("span of three") << QVector<double>{3, 6, 9, 12, 0, 3} << 3
                                       << QVector<double>{3, 4.5, 6, 9, 7, 5};
        QTest::newRow("span of one: the values") << QVector<double>{5, 1, 4} << 1 << QVector<double>{5, 1, 4};
        // At index 10 the window covers indices 1 to 10: 100/10 = 10. At index 11 it covers
        // indices 2 to 11: 50/10 = 5.
        QTest::newRow("last ten of twelve") << QVector<double>{100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50} << 10
                                            << QVector<double>{100, 100, 200.0 / 3, 50, 40, 200.0 / 6, 200.0 / 7,
                                                               25, 200.0 / 9, 20, 10, 5};
    }

    void movingAverage()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, span);
        QFETCH(QVector<double>, expected);
        const QVector<double> means = ProgressChart::movingAverage(values, span);
        QCOMPARE(means.size(), expected.size());
        // Thirds such as 200/3 are not exact in double, so values are compared with a tolerance.
        for (int i = 0; i < means.size(); ++i)
            QVERIFY2(qAbs(means.at(i) - expected.at(i)) < 1e-9, qPrintable(QString("%1: %2").arg(i).arg(means.at(i))));
    }

    // The chart paints its average over the games at small and large sizes alike.
    void chartPaints_data()
    {
        QTest::addColumn<int>("games");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty") << 0 << QSize(560, 320);
        QTest::newRow("one game") << 1 << QSize(560, 320);
        // 2000 games hours apart in 200x150 pixels: far more points than pixel columns.
        QTest::newRow("many games, narrow") << 2000 << QSize(200, 150);
    }

    void chartPaints()
    {
        QFETCH(int, games);
        QFETCH(QSize, size);
        QVector<ResultsStore::Game> list;
        // Scores cycle through (i*37) mod 500 and speeds through seven steps, so the averages
        // vary.
        for (int i = 0; i < games; ++i) {
            ResultsStore::Game g;
            g.started = QDateTime(QDate(2026, 1, 1), QTime(12, 0)).addSecs(3600 * i);
            g.score = (i * 37) % 500;
            g.charsPerMinute = 100 + (i % 7) * 10;
            list << g;
        }
        ProgressChart chart;
        chart.resize(size);
        chart.setGames(list);
        // A non-null grab shows the chart rendered at this size with this many games.
        QVERIFY(!chart.grab().isNull());
    }
};

// QTEST_MAIN creates the QApplication that widgets and key events need.
QTEST_MAIN(tst_ResultsWindow)
#include "tst_ResultsWindow.moc"
