/*
 * Drives the game window through its menus, keys and direct calls, then reads the SQLite results
 * the window's results part writes, to check how each way of ending a game is recorded. The
 * helpers chain: type sends a word, miss drives a block to the edge, play joins two hits and a
 * miss and returns the characters hit, and games counts the rows in the games table. init wipes
 * the settings and the data folder, so every test starts with no results file and builds its
 * window through start. Several tests swap in a clock, a fingerprint source or a file picker, so
 * that times, hashes and paths are known in advance.
 */
#include "GamePause.h"
#include "GameRecorder.h"
#include "GameResults.h"
#include "GameWindowFixture.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "Lautha.h"
#include "ProgressChart.h"
#include "ResultsStore.h"
#include "ResultsWindow.h"
#include "TestSupport.h"
#include "Timer.h"
#include "WordLists.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The game window feeds the results: how each way of ending a game is recorded, the
// Results window beside a running game, the drill of missed words, and a data folder
// that cannot be written.
class tst_GameResults : public QObject, private GameWindowFixture
{
    Q_OBJECT

    QTemporaryDir FLists;

    TKPalikka *block(int i) const { return F->AnnaPalikka(i); }

    void start() { openStillWindow(); }

    void type(const QString &text)
    {
        // The word goes into the line whole, and Return submits it; a word equal to a block's
        // caption is a hit.
        F->Edit1->setText(text);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
    }

    // Block I reaches the right edge.
    void miss(int i)
    {
        TKPalikka *b = block(i);
        // The block's right side is put exactly on the board's right edge, e.g. a board 600 wide
        // and a block 80 wide give x = 520.
        b->move(F->KLauta1->width() - b->width(), b->y());
        // KelmosTimer is called straight away instead of waiting for the block's timer, so the
        // miss is counted before the next line runs.
        b->KelmosTimer();
    }

    ResultsStore &store() { return F->results()->store(); }

    qint64 games()
    {
        // isOpen is checked first so that open is not tried on a store that is already open. Any
        // failure gives -1, so a comparison with 0 or 1 fails instead of passing on a store that
        // never opened.
        if (!store().isOpen() && !store().open())
            return -1;
        SqliteStatement q = store().database().prepare("SELECT count(*) FROM games");
        return q.step() == SqliteStatement::Row ? q.int64(0) : -1;
    }

    // Hits on blocks 0 and 1, then a miss on block 5: 2 words, their characters, 1 miss.
    int play()
    {
        // The captions are read before typing, because each expected count depends on the words as
        // they stood; the sum returned is the chars_hit a game should record, e.g. captions of 4
        // and 5 characters give 9.
        const QString first = block(0)->caption();
        const QString second = block(1)->caption();
        type(first);
        type(second);
        miss(5);
        return int(first.size() + second.size());
    }

private slots:
    void initTestCase()
    {
        // These names are set before the first QSettings or WordLists::dataDir call, so the
        // settings and data folder belong to this test.
        QCoreApplication::setOrganizationName("kelmos");
        QCoreApplication::setApplicationName("tst_GameResults");
        // Fails when the data folder would fall under the real home's .local with XDG_DATA_HOME
        // unset, so that the test never writes into the user's own results.
        QVERIFY2(!WordLists::dataDir().startsWith(QDir::homePath() + "/.local")
                     || qEnvironmentVariableIsSet("XDG_DATA_HOME"),
                 "run through ctest, which gives the test a home of its own");
        makeWordDb(dbPath(), "kelmos", numberedRows(40));
        QVERIFY(addPicture("a.bmp", Qt::red));
        enterPictures();
    }

    void init()
    {
        QSettings().clear();
        // Removing the whole data folder means each test starts with no results file and no drill
        // file.
        QDir(WordLists::dataDir()).removeRecursively();
    }

    // Tests that call start get a new window each time; destroying it here ends any game still
    // running.
    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        leavePictures();
        QFile::remove(dbPath());
        QSettings().clear();
        QDir(WordLists::dataDir()).removeRecursively();
    }

    void fileMenu()
    {
        start();
        const QList<QAction *> items = F->File1->actions();
        // indexOf gives -1 for a missing action, and QList::value returns null for indexes such as
        // -2, so a missing item makes the comparisons fail rather than crash.
        const int drill = int(items.indexOf(F->results()->practiseAction()));
        const int results = int(items.indexOf(F->results()->resultsAction()));
        // The drill item sits right after ListName1, with a separator after it, and Results sits
        // right before Exit1.
        QCOMPARE(items.value(drill - 1), F->ListName1);
        QVERIFY(items.value(drill + 1)->isSeparator());
        QCOMPARE(items.value(results + 1), F->Exit1);
        QCOMPARE(F->results()->resultsAction()->text(), QString::fromUtf8("&Results…"));
        QCOMPARE(F->results()->resultsAction()->shortcut(), QKeySequence("Ctrl+R"));
        QCOMPARE(F->results()->practiseAction()->text(), QString("Practise &missed words"));
        QCOMPARE(F->Exit1->text(), QString("&Highscore"));
        // Made at its first use, not at the start.
        QVERIFY(!QFileInfo::exists(store().path()));
    }

    // Each way a game ends, and the row it leaves.
    void waysToEnd_data()
    {
        // how picks the way the game ends, ended is the text expected in the row's ended column,
        // and level is the level the game was played at.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("ended");
        QTest::addColumn<QString>("level");
        QTest::newRow("game over") << "gameover" << "gameover" << "Hacker";
        QTest::newRow("F2") << "f2" << "new" << "Hacker";
        QTest::newRow("NEW GAME") << "button" << "new" << "Hacker";
        // Only this row starts at Looser, because switching to Guru is what ends the game, and the
        // row must keep the level that was played.
        QTest::newRow("level") << "level" << "level" << "Looser";
        QTest::newRow("language") << "language" << "language" << "Hacker";
        QTest::newRow("answer language") << "answer" << "answerlanguage" << "Hacker";
        QTest::newRow("list") << "list" << "list" << "Hacker";
        QTest::newRow("exit") << "exit" << "exit" << "Hacker";
        QTest::newRow("close box") << "closebox" << "exit" << "Hacker";
    }

    void waysToEnd()
    {
        QFETCH(QString, how);
        QFETCH(QString, ended);
        QFETCH(QString, level);
        start();
        BoxWatcher boxes;
        if (level == "Looser")
            F->Looser1->trigger();
        // Starting a game writes nothing, as the check of 0 rows right after shows.
        F->New1->trigger();
        QCOMPARE(games(), 0);
        QStringList expected;
        // Each expected line is the block's three cells plus hits/misses: blocks 0 and 1 are hit
        // once, block 5 is missed once. The lines are built before play changes anything, and
        // sorted so that the order of the SQL rows does not matter.
        for (const auto &[i, counts] : {std::pair{0, "1/0"}, std::pair{1, "1/0"}, std::pair{5, "0/1"}})
            expected << block(i)->row().join(' ') + ' ' + counts;
        expected.sort();
        const int chars = play();
        const int score = F->score();
        QVERIFY(score > 0);
        // Nothing is written while the game runs.
        QCOMPARE(games(), 0);

        if (how == "gameover") {
            // Roskis is called ten times on the board, then Timer1Timer once; this row expects
            // that to end the game as gameover.
            for (int i = 0; i < 10; ++i)
                F->KLauta1->Roskis();
            F->Timer1Timer();
        } else if (how == "f2") {
            F->show();
            // The F2 key is sent to the window only after it is active, so the shortcut reaches
            // it.
            QVERIFY(QTest::qWaitForWindowActive(F.get()));
            QTest::keyClick(F.get(), Qt::Key_F2);
        } else if (how == "button") {
            F->Button2->click();
        } else if (how == "level") {
            F->Guru1->trigger();
        } else if (how == "language") {
            F->Svenska1->trigger();
        } else if (how == "answer") {
            F->English2->trigger();
        } else if (how == "list") {
            makeWordDb(FLists.filePath("omat.mdb"), "kelmos", {{"yksi", "en", "one"}});
            F->openWordList(FLists.filePath("omat.mdb"));
            waitForWordList();
            // The file check shows the new list was taken before the row is read.
            QCOMPARE(F->wordLists()->file(), FLists.filePath("omat.mdb"));
        } else if (how == "exit") {
            F->show();
            F->Exit2->trigger();
        } else if (how == "closebox") {
            F->show();
            QVERIFY(QTest::qWaitForWindowExposed(F.get()));
            // What the window manager's close box and Alt+F4 send.
            QCloseEvent close;
            QCoreApplication::sendEvent(F.get(), &close);
        }
        // Exactly one row, whichever way the game ended.
        QCOMPARE(games(), 1);

        SqliteStatement row = store().database().prepare(
            "SELECT ended, level, kieli, answer_kieli, list_name, list_fingerprint, score, words_hit, "
            "chars_hit, misses, played_ms, started_ms FROM games");
        QCOMPARE(row.step(), SqliteStatement::Row);
        QCOMPARE(row.text(0), ended);
        QCOMPARE(row.text(1), level);
        QCOMPARE(row.int64(2), 0);
        QCOMPARE(row.int64(3), -1);
        QCOMPARE(row.text(4), QString()); // the game's own words, also when a list ended it
        QCOMPARE(row.text(5), QString());
        QCOMPARE(row.int64(6), qint64(score));
        QCOMPARE(row.int64(7), 2);
        QCOMPARE(row.int64(8), qint64(chars));
        QCOMPARE(row.int64(9), 1);
        // played_ms comes from the real clock here, so only its sign is checked.
        QVERIFY(row.int64(10) >= 0);
        // The start time must lie within 600000 ms, ten minutes, of now.
        QVERIFY(qAbs(row.int64(11) - QDateTime::currentMSecsSinceEpoch()) < 600000);

        // The words by their rows' three cells.
        SqliteStatement words = store().database().prepare(
            "SELECT w.suomi, w.svenska, w.english, a.hits, a.misses FROM word_attempts a "
            "JOIN words w ON w.id = a.word");
        QStringList seen;
        while (words.step() == SqliteStatement::Row)
            seen << QString("%1 %2 %3 %4/%5").arg(words.text(0), words.text(1), words.text(2))
                        .arg(words.int64(3)).arg(words.int64(4));
        seen.sort();
        // Three attempts: two hits and one miss, each tied to its word's three cells.
        QCOMPARE(seen, expected);

        // The next end records nothing more: that game had no hit.
        if (how != "exit" && how != "closebox") {
            // A miss on block 3 after the first game, then New1: a game with no hit leaves no row,
            // so the count stays 1.
            miss(3);
            F->New1->trigger();
            QCOMPARE(games(), 1);
        }
    }

    // The list's fingerprint: the import's own hash when the window knows it, else the
    // file hashed off the window's thread.
    void ownList_data()
    {
        QTest::addColumn<QString>("imported");
        // An empty hash sends the recorder to hash the file itself.
        QTest::newRow("hashed by the recorder") << QString();
        QTest::newRow("the import's hash") << QString("a1b2c3");
    }

    void ownList()
    {
        QFETCH(QString, imported);
        const QString file = FLists.filePath("omat.tsv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two rows of three tab-separated cells.
        f.write("kuu\tmåne\tmoon\naurinko\tsol\tsun\n");
        f.close();
        start();
        BoxWatcher boxes;
        // No hash from the import (a list played straight from its copy): the recorder's own.
        F->results()->listFingerprint = [imported] { return imported; };
        F->openWordList(file);
        waitForWordList();
        F->New1->trigger();
        type(block(0)->caption());
        // Checked while the game still runs, after one hit: hashing has begun only when the import
        // gave no hash.
        QCOMPARE(F->results()->recorder()->hashing(), imported.isEmpty());
        F->New1->trigger();
        // Waits up to 5000 ms for the recorder to write what it holds; a game on a list being
        // hashed goes in only after the hash.
        QVERIFY(F->results()->recorder()->flush(5000));
        SqliteStatement row = store().database().prepare("SELECT list_name, list_fingerprint FROM games");
        QCOMPARE(row.step(), SqliteStatement::Row);
        QCOMPARE(row.text(0), QString("omat.tsv"));
        QCOMPARE(row.text(1), imported.isEmpty() ? ResultsStore::fingerprint(file) : imported);
        if (imported.isEmpty())
            QCOMPARE(row.text(1).size(), 64);
    }

    // Two hits 2,354 ms apart in play; the 30 s of a pause or a box between them do not count.
    void pausedTime_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a pause between the hits") << "pause";
        QTest::newRow("a box that holds the game") << "box";
        QTest::newRow("ended while paused") << "ended";
    }

    void pausedTime()
    {
        QFETCH(QString, how);
        start();
        BoxWatcher boxes;
        F->New1->trigger();
        qint64 now = 0;
        // A clock under the test's control, so played time is exact.
        F->results()->recorder()->setClock([&now] { return now; });
        // Any box that opens adds 30000 ms while it is open.
        boxes.whileOpen = [&now](QMessageBox *) { now += 30000; };
        type(block(0)->caption());
        now += 1000;
        if (how == "pause") {
            F->Pause1->trigger();
            QVERIFY(F->pause()->isPaused());
            now += 30000;
            F->Pause1->trigger();
        } else if (how == "box") {
            F->Missedanswers1->trigger();
            QCOMPARE(boxes.boxes.size(), 1);
        }
        type(block(1)->caption());
        // Trace for the pause case: first hit at 0, pause at 1000, back at 31000, second hit at
        // 31000, end at 32354; less the 30000 held, that makes 2354. The box case adds its 30000
        // while the box is open; the ended case pauses at 2354, so the last 30000 is held too.
        now += 1354;
        if (how == "ended") {
            F->Pause1->trigger();
            now += 30000;
        }
        F->New1->trigger();
        SqliteStatement row = store().database().prepare("SELECT played_ms FROM games");
        QCOMPARE(row.step(), SqliteStatement::Row);
        QCOMPARE(row.int64(0), 2354);
    }

    // The boxes of the results hold the game while open, titled in Finnish.
    void boxesHoldTheGame_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::newRow("drill with too few words") << "drill" << "Tiedoksi";
        QTest::newRow("results file moved aside") << "aside" << "Varoitus";
    }

    void boxesHoldTheGame()
    {
        QFETCH(QString, box);
        QFETCH(QString, title);
        if (box == "aside") {
            QDir().mkpath(WordLists::dataDir());
            QFile f(QDir(WordLists::dataDir()).filePath(ResultsStore::FileName));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        start();
        BoxWatcher boxes;
        bool held = false;
        // Records whether the game was held while the box stood open.
        boxes.whileOpen = [&](QMessageBox *) { held = F->pause()->holds(); };
        F->New1->trigger();
        if (box == "drill") {
            F->results()->practiseAction()->trigger();
        } else {
            play();
            // Ending a game with hits is what writes, and so what finds the damaged file.
            F->New1->trigger();
        }
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, title);
        QVERIFY(held);
        // Released again once the box closes.
        QVERIFY(!F->pause()->holds());
    }

    // Open beside the game, which goes on; the top row read as assistive technology reads it.
    void resultsWindow()
    {
        start();
        BoxWatcher boxes;
        F->New1->trigger();
        // The row of block 5 is read before play misses it.
        const QStringList missed = block(5)->row();
        play();
        const int first = F->score();
        // The first game is ended before the window opens, so the best table starts with one row.
        F->New1->trigger();

        F->show();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        // Ctrl+R is sent only once the window is active, so the shortcut reaches it.
        QTest::keyClick(F.get(), Qt::Key_R, Qt::ControlModifier);
        ResultsWindow *w = F->results()->resultsWindow();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QString("Tulokset"));
        QCOMPARE(w->tabs()->count(), 3);
        QCOMPARE(w->tabs()->tabText(0), QString("&Parhaat"));
        QCOMPARE(w->tabs()->tabText(1), QString("&Kehitys"));
        QCOMPARE(w->tabs()->tabText(2), QString("&Hudit"));
        QCOMPARE(w->bestTable()->rowCount(), 1);
        QVERIFY(!w->problemLabel()->isVisible());

        // A better game while the window is open: it comes on top, marked the latest.
        type(block(0)->caption());
        type(block(1)->caption());
        type(block(2)->caption());
        QVERIFY(F->score() > first);
        const int second = F->score();
        // The running game does not appear until it ends; Button2 ends it, and the open window
        // gains its row.
        QCOMPARE(w->bestTable()->rowCount(), 1);
        F->Button2->click();
        QCOMPARE(w->bestTable()->rowCount(), 2);

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w->bestTable());
        QVERIFY(table && table->tableInterface());
        // Rows are read through the accessibility table: column 0 holds the score, higher first,
        // and column 4 marks only the latest game.
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QString::number(second));
        QVERIFY(table->tableInterface()->cellAt(0, 4)->text(QAccessible::Name).contains("viimeisin"));
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), QString::number(first));
        QVERIFY(table->tableInterface()->cellAt(1, 4)->text(QAccessible::Name).isEmpty());

        w->tabs()->setCurrentIndex(1);
        // Two games on the chart, the first one played at index 0.
        QCOMPARE(w->chart()->games().size(), 2);
        QCOMPARE(w->chart()->games().at(0).score, first);
        QVERIFY(!w->chart()->grab().isNull());
        w->tabs()->setCurrentIndex(2);
        QCOMPARE(w->missedTable()->rowCount(), 1);
        QCOMPARE(w->missedTable()->item(0, 0)->text(), missed.at(0));
        QCOMPARE(w->missedTable()->item(0, 2)->text(), missed.at(2));
        QCOMPARE(w->missedTable()->item(0, 4)->text(), QString("1"));

        QTemporaryDir out;
        // The file picker is replaced, so no dialog opens.
        w->askFile = [&](QWidget *) { return out.filePath("tulokset.csv"); };
        w->csvButton()->click();
        QFile csv(out.filePath("tulokset.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Three CRLF line ends, one more than the two games played.
        QCOMPARE(csv.readAll().count("\r\n"), 3);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void chartLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("label");
        QTest::addColumn<QVector<int>>("at");
        QTest::newRow("one game") << 1 << 500 << 60 << QVector<int>{0};
        QTest::newRow("few games, room for all") << 3 << 600 << 60 << QVector<int>{0, 1, 2};
        QTest::newRow("many games at 100 %") << 1000 << 600 << 60 << QVector<int>{0, 200, 400, 599, 799, 999};
        QTest::newRow("many games at 200 %: half as many labels") << 1000 << 600 << 120 << QVector<int>{0, 500, 999};
        QTest::newRow("no room but for one") << 50 << 100 << 120 << QVector<int>{0};
    }

    void chartLabels()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(int, label);
        QFETCH(QVector<int>, at);
        // Returns the indexes of the games that get a date label, for count games across width
        // pixels with labels label pixels wide.
        const QVector<int> labels = ProgressChart::dateLabels(count, width, label);
        QCOMPARE(labels, at);
        // Never closer than a label and a half from centre to centre.
        for (int i = 1; i < labels.size(); ++i)
            QVERIFY(double(labels.at(i) - labels.at(i - 1)) * width / qMax(1, count - 1) >= label * 1.5 - 1);
    }

    void drill()
    {
        start();
        BoxWatcher boxes;
        F->New1->trigger();
        type(block(0)->caption());
        // One hit and seven misses, on blocks 2 to 8, leave seven words due.
        for (int i = 2; i < 9; ++i)
            miss(i);
        F->New1->trigger();
        QCOMPARE(store().dueWords().size(), 7);

        // Too few: a box, and the game's own words stay.
        F->results()->practiseAction()->trigger();
        waitForWordList();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes.at(0).text.contains("Kerrattavia sanoja on nyt 7"), qPrintable(boxes.boxes.at(0).text));
        // With too few words the built-in list stays checked and no file is taken.
        QVERIFY(F->BuiltIn1->isChecked());
        QVERIFY(F->wordLists()->file().isEmpty());

        type(block(0)->caption());
        for (int i = 2; i < 9; ++i)
            miss(i);
        F->New1->trigger();
        // A second such game brings the due words to 14, enough for a drill.
        QCOMPARE(store().dueWords().size(), 14);
        F->results()->practiseAction()->trigger();
        waitForWordList();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(F->ListName1->text(), QString("Kertaus"));
        QVERIFY(F->ListName1->isVisible());
        QVERIFY(!F->BuiltIn1->isChecked());
        // The drill is a file named Kertaus in the data folder, and the settings point at it.
        QCOMPARE(QSettings().value(WordLists::SettingsKey).toString(), QDir(WordLists::dataDir()).filePath("Kertaus"));
        QStringList due;
        for (const QStringList &w : store().dueWords())
            due << w.at(0);
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QVERIFY2(due.contains(block(i)->caption()), qPrintable(block(i)->caption()));

        // Three hits in a row take a word out of the next drill.
        const QStringList row = block(0)->row();
        // The first of three hits on the same row; New1 starts a game in which the next two are
        // looked for.
        type(block(0)->caption());
        F->New1->trigger();
        for (int n = 0; n < 2; ++n) {
            for (int i = 0; i < TFormTesti::BlockCount; ++i) {
                if (block(i)->row() == row) {
                    type(block(i)->caption());
                    break;
                }
            }
            if (n == 0) {
                // The drill list runs round: the word comes back after the other 13.
                for (int k = 0; k < 20 && !store().dueWords().isEmpty(); ++k) {
                    bool shown = false;
                    for (int i = 0; i < TFormTesti::BlockCount; ++i)
                        shown = shown || block(i)->row() == row;
                    if (shown)
                        break;
                    type(block(9)->caption());
                }
            }
        }
        F->New1->trigger();
        // The drill's own file is hashed off the window's thread before its games go in.
        QVERIFY(F->results()->recorder()->flush(5000));
        // After three hits in a row the word is no longer due.
        QVERIFY(!store().dueWords().contains(row));

        F->BuiltIn1->trigger();
        // Back on the built-in words, the list name is hidden.
        QVERIFY(F->BuiltIn1->isChecked());
        QVERIFY(!F->ListName1->isVisible());
    }

    // The drill opened again while it plays: the game on it keeps the words it had.
    void drillOpenedAgain()
    {
        start();
        BoxWatcher boxes;
        auto missedGame = [this](int from, int count) {
            // Writes a game straight into the store: count words sanaN/ordN/wordN, each with one
            // miss and runBroken set.
            GameRecord g;
            g.started = QDateTime::currentDateTimeUtc();
            g.score = 11;
            g.wordsHit = 1;
            for (int i = from; i < from + count; ++i) {
                GameRecord::Attempt y;
                y.row = QStringList{QString("sana%1").arg(i), QString("ord%1").arg(i), QString("word%1").arg(i)};
                y.misses = 1;
                y.runBroken = true;
                g.attempts << y;
            }
            QVERIFY(store().record(g));
        };
        // Opened here, since the window has written nothing yet.
        QVERIFY(store().open());
        // Twelve missed words, more than the seven that were too few above.
        missedGame(0, 12);
        F->results()->practiseAction()->trigger();
        waitForWordList();
        const QString drill = F->wordLists()->file();
        QCOMPARE(QFileInfo(drill).fileName(), QString("Kertaus"));
        // The drill file's hash as it was when the game on it began.
        const QString before = ResultsStore::fingerprint(drill);
        type(block(0)->caption());
        missedGame(12, 1);
        // A 13th missed word, then the drill is taken again while the old one is still in play.
        F->results()->practiseAction()->trigger();
        // Written once the drill in play is hashed.
        QTRY_VERIFY(ResultsStore::fingerprint(drill) != before);
        waitForWordList();
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(F->results()->recorder()->flush(5000));
        SqliteStatement last = store().database().prepare(
            "SELECT list_name, list_fingerprint, ended FROM games ORDER BY id DESC LIMIT 1");
        QCOMPARE(last.step(), SqliteStatement::Row);
        QCOMPARE(last.text(0), QString("Kertaus"));
        // The game played before the rewrite keeps the old file's hash and is marked ended by
        // list.
        QCOMPARE(last.text(1), before);
        QCOMPARE(last.text(2), QString("list"));
    }

    // Results kept in a folder no one can make: the game plays on without a box, and the
    // window says why nothing is saved.
    void unusableDataFolder()
    {
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // XDG_DATA_HOME points under an ordinary file, so the data folder can never be made.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("file/data")));
        BoxWatcher boxes;
        start();
        F->New1->trigger();
        play();
        F->New1->trigger();
        QCOMPARE(F->results()->recorder()->unsaved(), 1);
        F->results()->resultsAction()->trigger();
        // Put back before any check, since a failing QVERIFY returns at once and would leave it
        // changed.
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(boxes.boxes.isEmpty());
        QLabel *problem = F->results()->resultsWindow()->problemLabel();
        QVERIFY(problem->isVisible());
        QVERIFY2(problem->text().startsWith("Tuloksia ei voi tallentaa"), qPrintable(problem->text()));
    }

    // A damaged file is said once, when the first game's result finds it.
    void damagedFileSaidOnce()
    {
        QDir().mkpath(WordLists::dataDir());
        QFile f(QDir(WordLists::dataDir()).filePath(ResultsStore::FileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        BoxWatcher boxes;
        start();
        // The damaged file is not read at start, so no box yet.
        QVERIFY(boxes.boxes.isEmpty());
        play();
        F->New1->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes.at(0).text.contains("vioittunut"));
        // The game is still stored, in a new file.
        QCOMPARE(games(), 1);
        play();
        F->New1->trigger();
        F.reset();
        // A new window on the same data: the next game finds no damage and opens no box.
        start();
        play();
        F->New1->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(games(), 3);
        // Three games in all, and the damaged file kept once under a name starting
        // tulokset.sqlite.broken-.
        QCOMPARE(QDir(WordLists::dataDir()).entryList({"tulokset.sqlite.broken-*"}).size(), 1);
    }
};

QTEST_MAIN(tst_GameResults)
#include "tst_GameResults.moc"
