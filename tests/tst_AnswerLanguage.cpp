/*
 * Drives the word game's window through its shown-language and answer-language menus against a
 * ten-row word table, then types answers, forces misses and reads back blocks, score and settings.
 * initTestCase writes the table and two pictures once. Each test then starts from cleared settings
 * and a freshly opened window, and cleanup drops that window, so no menu choice carries over
 * between tests. Language indexes are column numbers of the rows, 0 to 2, and SameAsShown (-1)
 * stands for the answer menu's first item. A hit is read off the ring neighbour of the hit block,
 * which starts to move.
 */
#include "FileSearch.h"
#include "GameWindowFixture.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "Lautha.h"
#include "Random.h"
#include "TestSupport.h"
#include "Timer.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

// Ten rows, so that every reset gives block i the row i. Rows 4 and 9 share their Swedish
// word; row 6 has no Swedish word.
const QVector<QStringList> Rows = {
    {"kissa", "katt", "cat"},     {QString::fromUtf8("äiti"), "mor", "mother"},
    {QString::fromUtf8("päivä"), "dag", "day"}, {"kala", "fisk", "fish"},
    {"ruoka", "mat", "food"},     {QString::fromUtf8("sänky"), QString::fromUtf8("säng"), "bed"},
    {"vesi", QString(), "water"}, {"talo", "hus", "house"},
    {QString::fromUtf8("järvi"), QString::fromUtf8("sjö"), "lake"}, {"ateria", "mat", "meal"},
};

// Answer index of the "Same as shown" item: answerItem shifts it by one to the first entry, and
// hits checks such a block's answer against its own shown column.
const int SameAsShown = -1;

} // namespace

// The game played with answers in another language than the words shown: the game window
// in-process, its database beside the test program, settings in Qt's test folder.
class tst_AnswerLanguage : public QObject, private GameWindowFixture
{
    Q_OBJECT

private:
    // The tests rely on a reset giving block i the table row i, so captions and answers can be
    // checked against Rows.at(i).
    TKPalikka *block(int i) const { return F->AnnaPalikka(i); }

    QAction *shownItem(int language) const
    {
        // Index 0, 1 or 2 picks Finnish, Swedish or English, in the same order as the columns of
        // Rows.
        return QVector<QAction *>{F->Suomi1, F->Svenska1, F->English1}.at(language);
    }

    QAction *answerItem(int language) const
    {
        // Shifted by one so that SameAsShown (-1) picks the first item and 0 to 2 the language
        // items; answer 1, for example, gives index 2, Svenska2.
        return QVector<QAction *>{F->Sameasshown1, F->Suomi2, F->Svenska2, F->English2}.at(language + 1);
    }

    void choose(int shown, int answer)
    {
        // Shown language first, then answer; both are triggered as a menu click would trigger
        // them, so the window's own handlers run.
        shownItem(shown)->trigger();
        answerItem(answer)->trigger();
    }

    void type(const QString &text)
    {
        // Text plus Return submits it as one answer; hits checks afterwards that the field has
        // been emptied.
        F->Edit1->setText(text);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
    }

    // The block that was hit is the one whose ring neighbour started to move.
    int hitBlock() const
    {
        // Stays -1 when no block moved and becomes -2 when more than one did, so only a single
        // mover yields an index; if just block (i + SpeedUpStep) % BlockCount has speed, the
        // result is i.
        int hit = -1;
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            if (block((i + TFormTesti::SpeedUpStep) % TFormTesti::BlockCount)->Vauhti() > 0)
                hit = hit == -1 ? i : -2;
        }
        return hit;
    }

    void miss(int i)
    {
        TKPalikka *b = block(i);
        // Placed at the right edge of its parent, the block passes the edge on its own tick, which
        // counts as a miss for the placeholder and the missed-answers list.
        b->move(b->parentWidget()->width() - b->width(), b->y());
        b->KelmosTimer();
    }

    // True when the block's word and answer are the cells of one row in these columns.
    bool pairFromOneRow(int i, int shown, int answer) const
    {
        for (const QStringList &row : Rows) {
            // An empty answer cell falls back to the shown word: row 6 with answer column 1
            // expects vesi as the answer of vesi.
            const QString expected = row.at(answer).isEmpty() ? row.at(shown) : row.at(answer);
            if (row.at(shown) == block(i)->caption() && expected == block(i)->answer())
                return true;
        }
        return false;
    }

    QString pair(const QString &word, const QString &answer) const
    {
        // The same word → answer form is expected both in the placeholder and in the
        // missed-answers list.
        return word + QString::fromUtf8(" → ") + answer;
    }

    QStringList snapshot() const
    {
        // One line per block (caption, answer, x, speed, colour, underline) and a last line of
        // score, limit, speed cap, board result, picture and placeholder; two runs match only when
        // all of these agree at every step.
        QStringList s;
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            const TKPalikka *b = block(i);
            s << QString("%1|%2|%3|%4|%5|%6").arg(b->caption(), b->answer()).arg(b->x()).arg(b->Vauhti())
                     .arg(b->color()).arg(b->font().underline());
        }
        s << QString("%1|%2|%3|%4|%5|%6").arg(F->score()).arg(F->scoreLimit()).arg(F->speedCap())
                 .arg(F->KLauta1->RoskiksenTulos()).arg(F->KLauta1->pictureName(), F->Edit1->placeholderText());
        return s;
    }

    // A game from a fixed seed: ticks, hits on shown words, typing errors, forced misses
    // and the window's own tick with its game over.
    QStringList playSeeded()
    {
        F->show();
        // Seeded after show() and before the first tick, so two runs from an equal starting window
        // draw the same numbers.
        Random::seed(2024);
        // Lives for the whole run, so the game-over box opened by a tick is answered and its text
        // ends the trace.
        BoxWatcher boxes;
        QStringList trace;
        // Events come on fixed cycles: every third step types a shown caption, every fifth from
        // step 1 a word that matches nothing, every sixth from step 2 forces a miss on block
        // (step*7) % BlockCount; step 8, for example, picks 56 % BlockCount.
        for (int step = 0; step < 80; ++step) {
            for (int i = 0; i < TFormTesti::BlockCount; ++i)
                block(i)->KelmosTimer();
            if (step % 3 == 0)
                type(block(step % TFormTesti::BlockCount)->caption());
            if (step % 5 == 1)
                type("ei osu");
            if (step % 6 == 2)
                miss((step * 7) % TFormTesti::BlockCount);
            F->Timer1Timer();
            trace << snapshot();
        }
        trace << boxes.texts();
        return trace;
    }

private slots:
    void initTestCase()
    {
        // Prints the settings file name when switching to test settings fails.
        QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName()));
        // The ten rows go into table kelmos at the fixture's database path, read by every window
        // that init opens.
        makeWordDb(dbPath(), "kelmos", Rows);
        // Two pictures give scoreCrossingsAndRing two names to switch between on score crossings.
        QVERIFY(addPicture("a.bmp", Qt::red));
        QVERIFY(addPicture("b.bmp", Qt::blue));
        enterPictures();
    }

    void init()
    {
        // Cleared before the window opens, so an answer language stored by an earlier test never
        // reaches it.
        QSettings().clear();
        openStillWindow();
    }

    // remembered and sameAsShownIsTheGame call cleanup and init themselves to reopen the window in
    // mid-test.
    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        QSettings().clear();
        leavePictures();
        QFile::remove(dbPath());
    }

    void menu()
    {
        // A fresh window starts on Same as shown, checked and bold.
        QVERIFY(F->Sameasshown1->isChecked() && F->Sameasshown1->font().bold());
        QCOMPARE(F->Answerlanguage1->title(), QString("&Answer language"));
        QVERIFY(F->Options1->actions().contains(F->Answerlanguage1->menuAction()));
        QVERIFY(F->Options1->actions().contains(F->Missedanswers1));
        QStringList captions;
        for (QAction *a : F->Answerlanguage1->actions())
            captions << a->text();
        QCOMPARE(captions, QStringList({"Same as s&hown", "&Suomi", "S&venska", "&English"}));
        F->Svenska2->trigger();
        // A second trigger of the checked item must not uncheck it.
        F->Svenska2->trigger();
        QVERIFY(F->Svenska2->isChecked() && !F->Sameasshown1->isChecked());
        F->English2->trigger();
        QVERIFY(F->English2->isChecked() && !F->Svenska2->isChecked());
        // The shown language keeps its own mark.
        QVERIFY(F->Suomi1->isChecked());
        QCOMPARE(F->KLauta1->Kieli(), 0);
        // The shown language stays 0 (Finnish), and the answer index is 2, the English column.
        QCOMPARE(F->KLauta1->answerLanguage(), 2);
    }

    // Each item of a menu, and each menu of the bar, has an access key of its own.
    void accessKeys_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("menu bar") << "";
        for (const char *name : {"File1", "Options1", "Language1", "Level1", "Answerlanguage1", "Help1"})
            QTest::newRow(name) << name;
    }
    void accessKeys()
    {
        QFETCH(QString, menu);
        // An empty row name means the menu bar itself; other rows look the menu up by its object
        // name.
        const QList<QAction *> items = menu.isEmpty() ? F->MainMenu1->actions()
                                                      : F->findChild<QMenu *>(menu)->actions();
        QMap<QChar, QString> taken;
        for (QAction *a : items) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString text = a->text();
            // Only the first '&' counts and it needs a character after it; keys are compared in
            // lower case, so &S and &s collide.
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!taken.contains(key), qPrintable(taken.value(key) + " and " + text));
            taken.insert(key, text);
        }
        // At least two keyed items, so a menu that lists nothing visible cannot pass.
        QVERIFY(taken.size() >= 2);
    }

    void hits_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hit");
        QTest::addColumn<int>("score");
        const QString aiti = QString::fromUtf8("äiti");
        // Columns: shown, answer (SameAsShown for -1), typed text, hit block (-1 for none), score
        // after one Enter; one hit scores 33, 44 or 55 depending on the language pair.
        QTest::newRow("fi, sv: katt") << 0 << 1 << "katt" << 0 << 44;
        QTest::newRow("fi, sv: kissa is no answer") << 0 << 1 << "kissa" << -1 << 0;
        QTest::newRow("fi, sv: ASCII case folded") << 0 << 1 << "KaTT" << 0 << 44;
        QTest::newRow("fi, en: cat") << 0 << 2 << "cat" << 0 << 33;
        QTest::newRow("fi, en: katt is no answer") << 0 << 2 << "katt" << -1 << 0;
        QTest::newRow("sv, fi: äiti") << 1 << 0 << aiti << 1 << 44;
        QTest::newRow("sv, fi: mor is no answer") << 1 << 0 << "mor" << -1 << 0;
        // Case is folded for ASCII letters only: ÄITI misses while äITI hits, and likewise SÄNG
        // misses while säng hits.
        QTest::newRow("sv, fi: ÄITI") << 1 << 0 << QString::fromUtf8("ÄITI") << -1 << 0;
        QTest::newRow("sv, fi: äITI") << 1 << 0 << QString::fromUtf8("äITI") << 1 << 44;
        QTest::newRow("fi, sv: säng") << 0 << 1 << QString::fromUtf8("säng") << 5 << 44;
        QTest::newRow("fi, sv: SÄNG") << 0 << 1 << QString::fromUtf8("SÄNG") << -1 << 0;
        QTest::newRow("fi, sv: empty cell takes vesi") << 0 << 1 << "vesi" << 6 << 44;
        // Rows 4 and 9 both answer mat; block 4 is hit first, and the end of hits checks that
        // block 9 still carries that answer.
        QTest::newRow("fi, sv: same answer, first block") << 0 << 1 << "mat" << 4 << 33;
        QTest::newRow("en, sv: sjö") << 2 << 1 << QString::fromUtf8("sjö") << 8 << 33;
        QTest::newRow("fi, fi: kissa") << 0 << 0 << "kissa" << 0 << 55;
        QTest::newRow("same as shown: kissa") << 0 << SameAsShown << "kissa" << 0 << 55;
        QTest::newRow("same as shown: katt") << 0 << SameAsShown << "katt" << -1 << 0;
        // With Swedish shown and Same as shown, the Swedish caption katt is the answer.
        QTest::newRow("same as shown, sv: katt") << 1 << SameAsShown << "katt" << 0 << 44;
    }
    void hits()
    {
        QFETCH(int, shown);
        QFETCH(int, answer);
        QFETCH(QString, typed);
        QFETCH(int, hit);
        QFETCH(int, score);
        choose(shown, answer);
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            // Before typing, each block shows its row's word in the shown column; a SameAsShown
            // answer is checked against that same column.
            QCOMPARE(block(i)->caption(), Rows.at(i).at(shown));
            QVERIFY(pairFromOneRow(i, shown, answer < 0 ? shown : answer));
        }
        type(typed);
        QCOMPARE(hitBlock(), hit);
        QCOMPARE(F->score(), score);
        QCOMPARE(F->Edit1->text(), QString());
        if (hit == 4) // The other block with the same answer waits for the next Enter.
            QCOMPARE(block(9)->answer(), QString("mat"));
    }

    // A block whose row has no answer shows its own word underlined, at its usual size.
    void ownWordMarked()
    {
        const QSize plain = block(6)->size();
        // The size and look before any answer language, to prove that the underline changes the
        // look but not the size.
        const QImage plainLook = block(6)->grab().toImage();
        QVERIFY(!block(6)->font().underline());
        F->Svenska2->trigger();
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QCOMPARE(block(i)->font().underline(), i == 6);
        QCOMPARE(block(6)->size(), plain);
        QVERIFY(block(6)->grab().toImage() != plainLook);
        // Block 6 starts one width left of the board, at minus its own width.
        QCOMPARE(block(6)->x(), -plain.width());
        F->English2->trigger();
        QVERIFY(!block(6)->font().underline());
        // A word list without the answer's column plays with the shown words.
        F->KLauta1->setAnswerLanguage(3);
        F->Suomi1->trigger();
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            QVERIFY(block(i)->font().underline());
            QCOMPARE(block(i)->answer(), Rows.at(i).at(0));
        }
        F->Sameasshown1->trigger();
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QVERIFY(!block(i)->font().underline());
    }

    void scoreCrossingsAndRing()
    {
        // The pictures in the order the file system lists them (tmpfs lists the newest first).
        const QStringList listed = findFiles("*.bmp");
        // The two pictures from initTestCase; the first crossing switches to listed.at(1) and the
        // second one back to listed.at(0).
        QCOMPARE(listed.size(), 2);
        choose(0, 1);
        // Finnish shown, Swedish answers: dag hits block 2 for 33, the limit becomes 40 and the
        // cap 6, and block 5, SpeedUpStep further on, starts moving.
        type("dag");
        QCOMPARE(F->score(), 33);
        QCOMPARE(F->LabelScore->text(), QString("33"));
        QCOMPARE(F->scoreLimit(), 40);
        QCOMPARE(F->speedCap(), 6);
        QCOMPARE(block(5)->Vauhti(), 1);
        QCOMPARE(F->KLauta1->pictureName(), listed.at(1));
        // säng hits block 5 for 44, so 77 crosses 40: the limit is 80, the cap 7, block 8 moves
        // and the picture switches back.
        type(QString::fromUtf8("säng"));
        QCOMPARE(F->score(), 77);
        QCOMPARE(F->scoreLimit(), 80);
        QCOMPARE(F->speedCap(), 7);
        QCOMPARE(block(8)->Vauhti(), 1);
        QCOMPARE(F->KLauta1->pictureName(), listed.at(0));
        // Block 2 came back with row 0, so two blocks answer katt: block 0 is hit first.
        QCOMPARE(block(2)->answer(), QString("katt"));
        // katt hits block 0 for 44, so 121 crosses 80 and the limit doubles to 160, starting block
        // 3.
        type("katt");
        QCOMPARE(F->score(), 121);
        QCOMPARE(F->scoreLimit(), 160);
        QCOMPARE(block(3)->Vauhti(), 1);
        QCOMPARE(block(2)->answer(), QString("katt"));
        // The second katt hits block 2: 165 crosses 160, the limit doubles to 320, and block 5
        // speeds up to 2.
        type("katt");
        QCOMPARE(F->score(), 165);
        QCOMPARE(F->scoreLimit(), 320);
        QCOMPARE(block(5)->Vauhti(), 2);
    }

    // The cursor goes on across changes; every new word comes with its own row's answer.
    void changesInMidGame()
    {
        choose(0, 2);
        // English answers, then New restarts the game; day hits block 2 and cat hits block 0, and
        // both come back with other rows.
        F->New1Click();
        type("day");
        type("cat");
        QVERIFY(pairFromOneRow(2, 0, 2) && pairFromOneRow(0, 0, 2));
        QCOMPARE(block(2)->caption(), QString("kissa"));
        QCOMPARE(block(0)->caption(), QString::fromUtf8("äiti"));
        // Changing the shown language re-deals every block with a pair from one row in the new
        // columns.
        F->Svenska1->trigger();
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QVERIFY2(pairFromOneRow(i, 1, 2), qPrintable(block(i)->caption() + " " + block(i)->answer()));
        QCOMPARE(block(0)->caption(), QString("dag"));
        F->Suomi2->trigger();
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QVERIFY(pairFromOneRow(i, 1, 0));
        // Straight on the board, without a reset: only blocks that take words after it change.
        F->KLauta1->SetKieli(2);
        F->KLauta1->setAnswerLanguage(1);
        QCOMPARE(block(1)->caption(), QString("fisk"));
        // kala still answers block 1's old pair; the block then comes back with English shown and
        // Swedish answered.
        type("kala");
        QCOMPARE(block(1)->caption(), QString("day"));
        QCOMPARE(block(1)->answer(), QString("dag"));
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            if (i != 1)
                QVERIFY(pairFromOneRow(i, 1, 0));
        }
    }

    void missShowsItsPair()
    {
        F->Svenska2->trigger();
        // A miss with Swedish answers puts the missed pair in the placeholder while the field
        // stays empty.
        miss(0);
        QCOMPARE(F->Edit1->placeholderText(), pair("kissa", "katt"));
        QCOMPARE(F->Edit1->text(), QString());
        miss(6);
        QCOMPARE(F->Edit1->placeholderText(), pair("vesi", "vesi"));
        // A wrong word keeps the hint; the hit on hus clears it, and both misses stay in the list
        // in order.
        type("no such word");
        QCOMPARE(F->Edit1->placeholderText(), pair("vesi", "vesi"));
        type("hus");
        QCOMPARE(F->Edit1->placeholderText(), QString());
        QCOMPARE(F->missedAnswers(), QStringList({pair("kissa", "katt"), pair("vesi", "vesi")}));
        // With the shown words as answers a miss shows and keeps nothing.
        F->Sameasshown1->trigger();
        miss(3);
        QCOMPARE(F->Edit1->placeholderText(), QString());
        QCOMPARE(F->missedAnswers().size(), 2);
        QCOMPARE(F->KLauta1->RoskiksenTulos(), 1);
    }

    void listAfterGameOver()
    {
        BoxWatcher boxes;
        // Before any miss, the list opens one information box with a fixed opening text.
        F->Missedanswers1->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Information);
        QVERIFY(boxes.boxes.at(0).text.startsWith(QString::fromUtf8("Yksikään sana")));
        F->English2->trigger();
        F->New1Click();
        // Five more misses than the list keeps, with English answers, then one window tick reaches
        // game over.
        for (int n = 0; n < TFormTesti::KeptMissedAnswers + 5; ++n)
            miss(n % TFormTesti::BlockCount);
        F->Timer1Timer();
        QCOMPARE(boxes.texts().last(), QString::fromUtf8("hazaa, eli HighScore ei vielä PELITÄ !! :)"));
        QCOMPARE(F->KLauta1->RoskiksenTulos(), 0);
        F->Missedanswers1->trigger();
        QCOMPARE(boxes.boxes.size(), 3);
        // The box holds the heading, one further line and one line per kept pair, hence 2 +
        // KeptMissedAnswers lines.
        const QStringList lines = boxes.boxes.last().text.split('\n');
        QCOMPARE(lines.at(0), QString::fromUtf8("Viimeksi ohi päässeet sanat ja niiden vastaukset:"));
        QCOMPARE(lines.size(), 2 + TFormTesti::KeptMissedAnswers);
        // The oldest five fell off the list; the newest is last.
        QCOMPARE(lines.last(), pair("ruoka", "food"));
        QCOMPARE(F->missedAnswers().size(), TFormTesti::KeptMissedAnswers);
        // With misses 0 to 4 dropped, the first one kept is miss 5, on block 5: sänky → bed.
        QCOMPARE(F->missedAnswers().first(), pair(QString::fromUtf8("sänky"), "bed"));
    }

    // "Same as shown", chosen or never touched, plays the game of a seeded run step for step.
    void sameAsShownIsTheGame()
    {
        // One run untouched, then a fresh window that goes through Swedish and back to Same as
        // shown; the two traces must match.
        const QStringList untouched = playSeeded();
        cleanup();
        init();
        F->Svenska2->trigger();
        F->Sameasshown1->trigger();
        const QStringList chosen = playSeeded();
        QCOMPARE(chosen, untouched);
        QVERIFY(F->missedAnswers().isEmpty());
        // The trace must reach game over, so the comparison covers a whole game.
        QVERIFY(untouched.join('\n').contains("hazaa"));
    }

    void remembered()
    {
        // Nothing is stored until a choice is made; the Swedish item then stores 1.
        QCOMPARE(QSettings().value("answerLanguage"), QVariant());
        F->Svenska2->trigger();
        QCOMPARE(QSettings().value("answerLanguage").toInt(), 1);
        cleanup();
        // A new window reads the stored choice back.
        F = std::make_unique<TFormTesti>();
        QVERIFY(F->Svenska2->isChecked() && !F->Sameasshown1->isChecked());
        QCOMPARE(F->KLauta1->answerLanguage(), 1);
        // The first blocks of the window already carry their answers.
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            QVERIFY(pairFromOneRow(i, 0, 1));
        F->Sameasshown1->trigger();
        // Same as shown stores -1.
        QCOMPARE(QSettings().value("answerLanguage").toInt(), -1);
        // A value no item has is the game as it always was.
        for (const QVariant &stored : {QVariant(7), QVariant("suomi")}) {
            // Both an out-of-range number and a string come back as Same as shown, -1.
            QSettings().setValue("answerLanguage", stored);
            cleanup();
            F = std::make_unique<TFormTesti>();
            QVERIFY(F->Sameasshown1->isChecked() && !F->Suomi2->isChecked());
            QCOMPARE(F->KLauta1->answerLanguage(), -1);
        }
    }
};

// QTEST_MAIN builds the application object that the window needs.
QTEST_MAIN(tst_AnswerLanguage)
#include "tst_AnswerLanguage.moc"
