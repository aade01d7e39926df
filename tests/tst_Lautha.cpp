/*
 * Drives the TFormTesti game window inside the test process through its menus, edit line, blocks
 * and timer, and checks score, limits, block speeds and message boxes. initTestCase writes a
 * 40-row word database and two pictures once. init opens a window through openStillWindow before
 * each slot and cleanup destroys it, so every slot begins from the state startState checks.
 * setWords overwrites all ten block captions so that a typed word hits only the chosen block, type
 * submits a line with Return, and speeds reads every block's Vauhti. BoxWatcher records each
 * message box that opens and runs whileOpen while a box is still up.
 */
#include "GameWindowFixture.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "KelAbout.h"
#include "Lautha.h"
#include "PaintBox.h"
#include "TestSupport.h"
#include "Timer.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The game window in-process: its database beside the test program, its pictures in a
// working directory of its own.
class tst_Lautha : public QObject, private GameWindowFixture
{
    Q_OBJECT

private:
    // The captions checked later, such as fi0, fi10 and en20, come from these rows.
    void makeDb() { makeWordDb(dbPath(), "kelmos", numberedRows(40)); }

    TKPalikka *block(int i) const { return F->AnnaPalikka(i); }

    // Gives every block a word of its own, so that a test decides which one is hit.
    void setWords(const QMap<int, QString> &words = {})
    {
        // A block not listed in words gets word<i>, which no test types, so only the listed blocks
        // can be hit.
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            block(i)->setCaption(words.value(i, QString("word%1").arg(i)));
    }

    void type(const QString &text)
    {
        // setText replaces the whole line at once, and Return then submits it.
        F->Edit1->setText(text);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
    }

    QVector<int> speeds() const
    {
        QVector<int> all;
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            all << block(i)->Vauhti();
        return all;
    }

private slots:
    void initTestCase()
    {
        makeDb();
        QVERIFY(addPicture("a.bmp", Qt::red));
        QVERIFY(addPicture("b.bmp", Qt::blue));
        enterPictures();
    }

    void init() { openStillWindow(); }

    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        leavePictures();
        QFile::remove(dbPath());
    }

    void startState()
    {
        // The starting values are speed cap 5 and score limit 20, with Finnish and Hacker checked.
        QCOMPARE(F->speedCap(), 5);
        QCOMPARE(F->scoreLimit(), 20);
        QCOMPARE(F->score(), 0);
        QVERIFY(F->Suomi1->isChecked() && F->Hacker1->isChecked());
        QVERIFY(!F->Svenska1->isChecked() && !F->Looser1->isChecked() && !F->Guru1->isChecked());
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            QCOMPARE(block(i)->caption(), QString("fi%1").arg(i));
            // Each block waits just off the board's left edge at speed 0, and its caption is the
            // next Finnish row in order.
            QCOMPARE(block(i)->x(), -block(i)->width());
            QCOMPARE(block(i)->Vauhti(), 0);
            QCOMPARE(block(i)->TimerInterval(), 100);
            QCOMPARE(block(i)->LaudanNimi(), F->KLauta1);
        }
        QVERIFY(F->KLauta1->paintBox()->isEnabled());
        QCOMPARE(F->KLauta1->pictureNames().size(), 2);
        // Made at the size the board is laid out at, not at the paint box's first 1024 x 768.
        QCOMPARE(F->KLauta1->paintBox()->size(), QSize(912, 423));
        QCOMPARE(F->KLauta1->background().size(), QSize(912, 423));
        // Every stored setting reached a real property.
        for (QObject *o : F->findChildren<QObject *>()) {
            // Qt's own dynamic properties begin with _q_; any other name means a stored setting
            // found no real property of that name and was kept as a dynamic one.
            for (const QByteArray &name : o->dynamicPropertyNames())
                QVERIFY2(name.startsWith("_q_"), qPrintable(o->objectName() + ": " + name));
        }
    }

    void layout()
    {
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F.get()));
        // The board is 914 x 425 at (16, 16) inside Panel1, which is 457 high; that is two pixels
        // wider and taller than the 912 x 423 paint box checked in startState.
        QCOMPARE(F->centralWidget()->size(), QSize(946, 629));
        QCOMPARE(F->Panel1->geometry(), QRect(0, 0, 946, 457));
        QCOMPARE(F->KLauta1->geometry(), QRect(16, 16, 914, 425));
        QCOMPARE(F->Panel2->geometry(), QRect(0, 457, 946, 172));
        QCOMPARE(F->Edit1->geometry(), QRect(16, 22, 273, 32));
        QCOMPARE(F->LabelScore->font().pixelSize(), 64);
        QCOMPARE(block(9)->font().pixelSize(), 24);
        // When the window is made 1200 wide and 100 pixels taller, Panel1 keeps its height of 457
        // and takes the full width, and the board keeps a 16-pixel margin on each side. Panel2
        // takes all the extra height: 629 + 100 - 457 = 272.
        F->resize(1200, F->height() + 100);
        QTRY_COMPARE(F->Panel1->width(), 1200);
        QCOMPARE(F->Panel1->height(), 457);
        QCOMPARE(F->KLauta1->width(), 1200 - 32);
        QCOMPARE(F->Panel2->height(), 629 + 100 - 457);
        QCOMPARE(F->Edit1->pos(), QPoint(16, 22));
        QVERIFY(F->Button2->geometry().contains(F->Button1->geometry()));
    }

    void typedWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hit");
        // A hit needs an exact match after ASCII case folding only: Ä and Å do not fold to ä and
        // å, and spaces are not trimmed.
        QTest::newRow("same") << "kissa" << "kissa" << true;
        QTest::newRow("ascii case") << "kissa" << "KISSA" << true;
        QTest::newRow("capital Ä") << QString::fromUtf8("äiti") << QString::fromUtf8("ÄITI") << false;
        QTest::newRow("ä kept") << QString::fromUtf8("äiti") << QString::fromUtf8("äITI") << true;
        QTest::newRow("å kept") << QString::fromUtf8("måne") << QString::fromUtf8("MåNE") << true;
        QTest::newRow("capital Å") << QString::fromUtf8("måne") << QString::fromUtf8("MÅNE") << false;
        QTest::newRow("leading space") << "kissa" << " kissa" << false;
        QTest::newRow("trailing space") << "kissa" << "kissa " << false;
        QTest::newRow("empty line, empty word") << "" << "" << true;
        QTest::newRow("empty line") << "kissa" << "" << false;
        // Quit is matched like any other word.
        QTest::newRow("Quit") << "Quit" << "quit" << true;
        QTest::newRow("quit is a word") << "quit" << "quit" << true;
    }
    void typedWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, typed);
        QFETCH(bool, hit);
        setWords({{4, word}});
        type(typed);
        // A hit scores 11 per character, so "kissa" gives 55. The hit block gets a new caption,
        // and the edit line is cleared whether or not anything was hit.
        QCOMPARE(F->score(), hit ? 11 * int(word.size()) : 0);
        QCOMPARE(block(4)->caption() != word, hit);
        QCOMPARE(F->Edit1->text(), QString());
    }

    // A block showing "quit" must not hide the blocks below it.
    void quitDoesNotEndTheScan()
    {
        // Block 7 is hit for 5 x 11 = 55 even though block 2, above it, holds quit.
        setWords({{2, "quit"}, {7, "koira"}});
        type("koira");
        QCOMPARE(F->score(), 55);
        QVERIFY(block(7)->caption() != "koira");
        QCOMPARE(block(2)->caption(), QString("quit"));
    }

    void lowestIndexWins()
    {
        // The first Return takes only block 3 and the second finds block 6; two hits of four
        // letters make 88.
        setWords({{3, "kala"}, {6, "kala"}});
        type("kala");
        QVERIFY(block(3)->caption() != "kala");
        QCOMPARE(block(6)->caption(), QString("kala"));
        type("kala");
        QVERIFY(block(6)->caption() != "kala");
        QCOMPARE(F->score(), 88);
    }

    void scoringAndCrossings()
    {
        setWords({{0, "viisi"}, {1, "a"}});
        // Crossing the score limit doubles the limit, raises the speed cap by one and switches to
        // the other of the two pictures.
        const QString firstPicture = F->KLauta1->pictureName();
        type("viisi");
        // 55 passes 20 and the limit doubles once, to 40, with the cap at 6.
        QCOMPARE(F->score(), 55);
        QCOMPARE(F->scoreLimit(), 40);
        QCOMPARE(F->speedCap(), 6);
        QCOMPARE(F->LabelScore->text(), QString("55"));
        QVERIFY(F->KLauta1->pictureName() != firstPicture);
        // The score is still past 40, so any hit crosses again.
        setWords({{1, "a"}});
        // 55 + 11 = 66 passes 40: the limit goes to 80, the cap to 7, and the picture back to the
        // first one.
        type("a");
        QCOMPARE(F->score(), 66);
        QCOMPARE(F->scoreLimit(), 80);
        QCOMPARE(F->speedCap(), 7);
        QCOMPARE(F->KLauta1->pictureName(), firstPicture);
    }

    void oneOrTwoCharactersAtTheStart_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("limit");
        // "a" scores 11, below 20, so the limit stays; "ab" scores 22 and doubles the limit to 40.
        QTest::newRow("one") << "a" << 20;
        QTest::newRow("two") << "ab" << 40;
    }
    void oneOrTwoCharactersAtTheStart()
    {
        QFETCH(QString, word);
        QFETCH(int, limit);
        setWords({{5, word}});
        type(word);
        QCOMPARE(F->scoreLimit(), limit);
    }

    void ringAndCap()
    {
        // Empty words score 0, so no crossing raises the cap of 5 on the way. Hits on
        // block 8 speed up block 1, wrapping round, and stop at the cap.
        for (int n = 1; n <= 7; ++n) {
            // Blocks 8 and 1 are three apart around the ten blocks (8 + 3 = 11, less 10), the same
            // step as from block 2 to block 5 in hitWhileIdle.
            setWords({{8, ""}});
            type("");
            // Speed rises by one per hit, so after n hits it is min(n, 5).
            QCOMPARE(block(1)->Vauhti(), qMin(n, 5));
        }
        QCOMPARE(F->speedCap(), 5);
        QCOMPARE(F->score(), 0);
    }

    void hitWhileIdle()
    {
        setWords({{2, "talo"}});
        type("talo");
        // Before a game runs, the hit block stays at speed 0, moves one pixel right of its waiting
        // place, and takes fi10, the first row after the ten shown at start. Block 5, three places
        // on, gets speed 1.
        QCOMPARE(block(2)->Vauhti(), 0);
        QCOMPARE(block(2)->x(), 1 - block(2)->width());
        QCOMPARE(block(2)->caption(), QString("fi10"));
        QCOMPARE(block(5)->Vauhti(), 1);
    }

    void gameOver()
    {
        // kolme scores 55, and eleven Roskis calls then count eleven misses for the next tick to
        // act on.
        F->New1Click();
        setWords({{0, "kolme"}});
        type("kolme");
        for (int i = 0; i < 11; ++i)
            F->KLauta1->Roskis();
        BoxWatcher boxes;
        // While the game-over box is open, the score is still shown, the timer is off and every
        // block stands still.
        boxes.whileOpen = [&](QMessageBox *) {
            QCOMPARE(F->LabelScore->text(), QString("55"));
            QVERIFY(!F->Timer1->isEnabled());
            QCOMPARE(speeds(), QVector<int>(10, 0));
        };
        F->Timer1Timer();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, QString("Information"));
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Information);
        QCOMPARE(boxes.boxes.at(0).text, QString::fromUtf8("hazaa, eli HighScore ei vielä PELITÄ !! :)"));
        // After the box closes, Label3 still shows the 11 misses while the score, miss count and
        // timer are reset; the next tick clears Label3 to 0.
        QCOMPARE(F->Label3->text(), QString("11"));
        QCOMPARE(F->LabelScore->text(), QString("0"));
        QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        QVERIFY(F->Timer1->isEnabled());
        F->Timer1Timer();
        QCOMPARE(F->Label3->text(), QString("0"));
    }

    // Timer1 takes no wake-up of its own while Label3 shows the misses, yet shows a new miss
    // at its next tick, however the miss was counted.
    void windowTickRestsWhileMissesAreShown()
    {
        F->Timer1->setEnabled(true);
        QTRY_VERIFY(!F->Timer1->isArmed());
        // The miss counted by Roskis reaches Label3 through the timer's tick. Afterwards no
        // wake-up is pending, yet the timer still ticks with interval 99.
        F->KLauta1->Roskis();
        QTRY_COMPARE(F->Label3->text(), QString("1"));
        QTRY_VERIFY(!F->Timer1->isArmed());
        QVERIFY(F->Timer1->isTicking());
        QCOMPARE(F->Timer1->interval(), 99);
    }

    void gameOverBehindAnotherBox()
    {
        F->New1Click();
        F->Timer1->setEnabled(true);
        BoxWatcher boxes;
        // Only the HighScore box that Exit1Click opens triggers the ten misses; the game-over box
        // then opens on top of it.
        boxes.whileOpen = [&](QMessageBox *box) {
            if (!box->text().startsWith("HighScore"))
                return;
            for (int i = 0; i < 10; ++i)
                F->KLauta1->Roskis();
            // QTRY_COMPARE spins the event loop, so the timer can tick and open the second box
            // while the first is waiting.
            QTRY_COMPARE(boxes.boxes.size(), 2);
            // Reset while the first box is still open.
            QTRY_VERIFY(F->Timer1->isEnabled());
            QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        };
        F->Exit1Click();
        // The boxes are recorded in the order they opened: HighScore first, then game over.
        QCOMPARE(boxes.texts(), QStringList({QString::fromUtf8("HighScore ei pelitä tässä versiossa"),
                                              QString::fromUtf8("hazaa, eli HighScore ei vielä PELITÄ !! :)")}));
    }

    void levelInMidGame()
    {
        F->New1Click();
        setWords({{0, "kolme"}});
        type("kolme");
        // Choosing a level mid-game resets the score and stops every block. It sets the cap (Guru
        // 12, Looser 3), but the limit of 40 reached through kolme stays.
        F->Guru1->trigger();
        QCOMPARE(F->speedCap(), 12);
        QCOMPARE(F->scoreLimit(), 40);
        QCOMPARE(F->score(), 0);
        QCOMPARE(speeds(), QVector<int>(10, 0));
        QVERIFY(F->Guru1->isChecked() && !F->Hacker1->isChecked() && !F->Looser1->isChecked());
        F->Looser1->trigger();
        QCOMPARE(F->speedCap(), 3);
        // Choosing the level already chosen keeps its mark.
        F->Looser1->trigger();
        QVERIFY(F->Looser1->isChecked() && !F->Guru1->isChecked());
        F->Looser1->trigger();
        QVERIFY(F->Looser1->isChecked());
        // Hacker, like Looser, keeps its mark when triggered twice, and taking the mark clears it
        // from Looser.
        F->Hacker1->trigger();
        F->Hacker1->trigger();
        QVERIFY(F->Hacker1->isChecked() && !F->Looser1->isChecked());
    }

    void languageInMidGame()
    {
        F->New1Click();
        // A language change stops every block and gives each one the next row of the new language.
        F->English1->trigger();
        QVERIFY(F->English1->isChecked() && !F->Suomi1->isChecked());
        QCOMPARE(speeds(), QVector<int>(10, 0));
        // The cursor goes on from the rows already taken: creation and the new game took 20.
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QCOMPARE(block(i)->caption(), QString("en%1").arg(20 + i));
        F->English1->trigger();
        QVERIFY(F->English1->isChecked());
        // Choosing English again still loads new words: the cursor moves on by ten, to en30.
        QCOMPARE(block(0)->caption(), QString("en30"));
        F->Svenska1->trigger();
        QCOMPARE(block(0)->caption(), QString("sv0"));
    }

    void newGameWhileRunning()
    {
        // Looser's cap of 3 becomes 4 when kolme's 55 crosses the limit of 20. Button2 then starts
        // a new game that zeroes the score and misses but keeps the limit of 40 and the cap of 4.
        F->Looser1->trigger();
        setWords({{0, "kolme"}});
        type("kolme");
        F->KLauta1->Roskis();
        F->Button2->click();
        QCOMPARE(F->score(), 0);
        QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        QCOMPARE(F->scoreLimit(), 40);
        QCOMPARE(F->speedCap(), 4);
        // A new game sets exactly one block going at speed 2 and leaves the other nine at 0.
        QCOMPARE(speeds().count(2), 1);
        QCOMPARE(speeds().count(0), 9);
    }

    void keysAndFocus()
    {
        F->show();
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        QCOMPARE(QApplication::focusWidget(), F->Edit1);
        // F2 starts a new game the same way, with one block at speed 2.
        QTest::keyClick(F->Edit1, Qt::Key_F2);
        QCOMPARE(speeds().count(2), 1);
        QVERIFY(F->New1->font().bold() && F->Game1->font().bold() && !F->Exit1->font().bold());
        setWords({{9, "kymmenen"}});
        QTest::keyClicks(F->Edit1, "kymmenen");
        QTest::keyClick(F->Edit1, Qt::Key_Return);
        // Typed key by key this time: eight letters, 8 x 11 = 88.
        QCOMPARE(F->score(), 88);
        // No help file beside the program: F1 shows nothing and breaks nothing.
        QTest::keyClick(F->Edit1, Qt::Key_F1);
        QVERIFY(F->isVisible());
    }

    void aboutWindow()
    {
        TFormAboutKelmos about;
        // The window opens the about box through this pointer, so it is pointed at the local
        // dialog here and cleared before the dialog is destroyed at the end of the slot.
        FormAboutKelmos = &about;
        F->Game1Click();
        QVERIFY(about.isVisible());
        // Fitted to their text once shown.
        for (QLabel *label : {about.Label1, about.Label2, about.Label3})
            QCOMPARE(label->size(), label->sizeHint());
        about.move(300, 200);
        const QPoint place = about.pos();
        about.Button1->click();
        QVERIFY(!about.isVisible());
        // Reopening the box keeps the place it was moved to.
        F->Game1Click();
        QVERIFY(about.isVisible());
        QCOMPARE(about.pos(), place);
        FormAboutKelmos = nullptr;
    }

    void missingDatabase()
    {
        // The old window goes first, so the next one is built while the database is away.
        F.reset();
        QFile::rename(dbPath(), dbPath() + ".away");
        BoxWatcher boxes;
        F = std::make_unique<TFormTesti>();
        // Construction reports the missing file once, naming kelmos.mdb, and a new game reports it
        // again; with no words loaded, typing scores nothing.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Critical);
        QVERIFY(boxes.boxes.at(0).text.contains("kelmos.mdb"));
        F->New1->trigger();
        QCOMPARE(boxes.boxes.size(), 2);
        setWords({{0, "kissa"}});
        type("kissa");
        QCOMPARE(F->score(), 0);
        QFile::rename(dbPath() + ".away", dbPath());
    }

    // A damaged word database is said once, in Finnish, with what to do; new games and a
    // language choice say nothing more and nothing moves.
    void damagedDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "header only" is the 16-byte SQLite file header followed by 300 filler bytes; for "cut
        // short", the empty array selects the branch below.
        QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16) + QByteArray(300, 'Z');
        QTest::newRow("cut short") << QByteArray();
    }
    void damagedDatabase()
    {
        QFETCH(QByteArray, bytes);
        F.reset();
        QVERIFY(QFile::rename(dbPath(), dbPath() + ".away"));
        if (bytes.isEmpty()) {
            QVector<QStringList> rows;
            // These rows exist only to make a real database file, which the resize then cuts to
            // 4096 bytes.
            for (int i = 0; i < 2000; ++i)
                rows.append({QString("sana%1").arg(i), "ord", "word"});
            makeWordDb(dbPath(), "kelmos", rows);
            QVERIFY(QFile(dbPath()).resize(4096));
        } else {
            QFile f(dbPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        BoxWatcher boxes;
        F = std::make_unique<TFormTesti>();
        QCOMPARE(boxes.boxes.size(), 1);
        const QString said = boxes.boxes.at(0).text;
        QVERIFY2(said.contains(QString::fromUtf8("tiedosto on vioittunut")) && said.contains("kelmos.mdb")
                     && said.contains(QString::fromUtf8("asentaa pelin uudelleen")),
                 qPrintable(said));
        F->New1->trigger();
        F->New1->trigger();
        F->Svenska1->trigger();
        // On failure the message lists the text of every box that was shown.
        QVERIFY2(boxes.boxes.size() == 1, qPrintable(boxes.texts().join('\n')));
        QCOMPARE(speeds(), QVector<int>(TFormTesti::BlockCount, 0));
        // The damaged file is removed before the saved database comes back under its name.
        QVERIFY(QFile::remove(dbPath()));
        QVERIFY(QFile::rename(dbPath() + ".away", dbPath()));
    }

    void noPictures()
    {
        F.reset();
        QTemporaryDir empty;
        // Pictures are read from the working directory when the window is constructed, so an empty
        // one leaves the window with none.
        QDir::setCurrent(empty.path());
        BoxWatcher boxes;
        F = std::make_unique<TFormTesti>();
        // The directory is restored before any check, so a failing comparison cannot leave the
        // later slots in the empty directory.
        QDir::setCurrent(FPictures.path());
        QCOMPARE(boxes.boxes.size(), 1);
        // With no pictures there is one warning and the paint box is disabled, yet the words still
        // load.
        QCOMPARE(boxes.boxes.at(0).title, QString("Warning"));
        QVERIFY(!F->KLauta1->paintBox()->isEnabled());
        QCOMPARE(block(0)->caption(), QString("fi0"));
    }
};

QTEST_MAIN(tst_Lautha)
#include "tst_Lautha.moc"
