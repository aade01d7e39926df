#include "FakeSpeaker.h"
#include "GameResults.h"
#include "GameSpeech.h"
#include "GameWindowFixture.h"
#include "KLauta.h"

#include <QAccessible>
#include <QAction>
#include <QtTest>

namespace {


QString accessibleName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Speech in the game window, with a fake speaker in the speech module's place: what a hit,
// a miss and the lead say, the words hidden in dictation and its games recorded apart,
// and a game without the module.
class tst_SpeechInGame : public QObject, private GameWindowFixture
{
    Q_OBJECT

    QStringList FSaid;

    TKPalikka *block(int i) const { return F->AnnaPalikka(i); }
    GameSpeech *speech() const { return F->speech(); }

    void useFakeSpeaker()
    {
        speech()->speech().setFactory([this] { return std::make_unique<FakeSpeaker>(&FSaid); });
    }

    void type(const QString &text)
    {
        F->Edit1->setText(text);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
    }

    // Brings block I onto the board, nearest the right edge.
    void lead(int i) { block(i)->move(F->KLauta1->width() / 2, block(i)->y()); }

private slots:
    void initTestCase()
    {
        QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName()));
        makeWordDb(dbPath(), "kelmos", numberedRows(40));
        QVERIFY(addPicture("a.bmp", Qt::red));
        enterPictures();
    }

    void init()
    {
        QSettings().clear();
        FSaid.clear();
        openStillWindow();
        F->show();
    }

    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        leavePictures();
        QFile::remove(dbPath());
    }

    // Off by default: a hit scores as ever and the speech module is never loaded.
    void offByDefault()
    {
        QVERIFY(!speech()->speakItem()->isChecked() && !speech()->dictationItem()->isChecked());
        const QString word = block(3)->answer();
        type(word);
        QCOMPARE(F->score(), TFormTesti::PointsPerCharacter * int(word.size()));
        QVERIFY(!speech()->speech().started());
        QVERIFY(!block(3)->displayMask());
    }

    // A hit says the word that hit, in the language it was typed in.
    void hitSaysTypedWord_data()
    {
        QTest::addColumn<QString>("languageItem");
        QTest::addColumn<QString>("answerItem");
        QTest::addColumn<int>("language");
        QTest::newRow("Finnish shown") << "Suomi1" << "Sameasshown1" << 0;
        QTest::newRow("Swedish shown") << "Svenska1" << "Sameasshown1" << 1;
        QTest::newRow("Finnish answered in English") << "Suomi1" << "English2" << 2;
    }

    void hitSaysTypedWord()
    {
        QFETCH(QString, languageItem);
        QFETCH(QString, answerItem);
        QFETCH(int, language);
        useFakeSpeaker();
        F->findChild<QAction *>(languageItem)->trigger();
        F->findChild<QAction *>(answerItem)->trigger();
        speech()->speakItem()->trigger();
        const QString word = block(3)->answer();
        type(word);
        QCOMPARE(FSaid, QStringList{QString::number(language) + ' ' + word});
        QCOMPARE(F->score(), TFormTesti::PointsPerCharacter * int(word.size()));
    }

    // A miss in the translation drill says the pair; outside it, nothing.
    void missSaysPairInDrill_data()
    {
        QTest::addColumn<QString>("answerItem");
        QTest::addColumn<bool>("saysPair");
        QTest::newRow("answers in English") << "English2" << true;
        QTest::newRow("answers as shown") << "Sameasshown1" << false;
    }

    void missSaysPairInDrill()
    {
        QFETCH(QString, answerItem);
        QFETCH(bool, saysPair);
        useFakeSpeaker();
        F->findChild<QAction *>(answerItem)->trigger();
        speech()->speakItem()->trigger();
        const QString shown = block(2)->caption();
        const QString answer = block(2)->answer();
        QVERIFY(shown.startsWith("fi"));
        emit block(2)->missed(shown, answer);
        QCOMPARE(FSaid, saysPair ? (QStringList{"0 " + shown, "2 " + answer}) : QStringList());
    }

    // Dictation: every block shows the same mark, the lead's word is heard and heard again,
    // typing it scores, and the game is recorded as a dictation, apart from the others.
    void dictation()
    {
        useFakeSpeaker();
        F->English2->trigger();
        speech()->dictationItem()->trigger();
        QVERIFY(speech()->dictationItem()->isChecked());
        const QString mark = QString::fromUtf8(TKPalikka::MaskMark);
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            QVERIFY(block(i)->displayMask());
            QCOMPARE(accessibleName(block(i)), mark);
            QVERIFY(block(i)->caption().startsWith("fi"));
        }
        QVERIFY(FSaid.isEmpty());

        lead(4);
        const QString word = block(4)->answer();
        QVERIFY(word.startsWith("en"));
        QCOMPARE(FSaid, QStringList{"2 " + word});
        QCOMPARE(speech()->hearAgainItem()->shortcut(), QKeySequence(Qt::Key_F3));
        speech()->hearAgainItem()->trigger();
        QCOMPARE(FSaid, (QStringList{"2 " + word, "2 " + word}));

        type(word);
        const int score = TFormTesti::PointsPerCharacter * int(word.size());
        QCOMPARE(F->score(), score);
        // The hit block went round with a new word: the new lead, said at once.
        QCOMPARE(FSaid.size(), 3);

        ResultsStore &store = F->results()->store();
        F->New1->trigger();
        QVERIFY(store.isOpen());
        const auto heard = store.progress(QString(), QString(), true);
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last().id, store.latestGame());
        QCOMPARE(heard.last().score, score);
        for (const ResultsStore::Game &g : store.progress(QString(), QString(), false))
            QVERIFY(g.id != store.latestGame());

        speech()->dictationItem()->trigger();
        QVERIFY(!block(4)->displayMask());
        QCOMPARE(accessibleName(block(4)), block(4)->caption());
    }

    // Without the speech module the items grey out, say why in Finnish, and play goes on.
    void withoutModule()
    {
        speech()->speakItem()->trigger();
        for (QAction *item : {speech()->speakItem(), speech()->dictationItem(), speech()->hearAgainItem()}) {
            QVERIFY(!item->isEnabled());
            QVERIFY2(item->toolTip().startsWith(QString::fromUtf8("Puhe ei ole käytettävissä")),
                     qPrintable(item->toolTip()));
        }
        QVERIFY(speech()->reasonItem()->isVisible());
        QCOMPARE(speech()->reasonItem()->text(), speech()->speakItem()->toolTip());
        QVERIFY(!speech()->speakItem()->isChecked());
        const QString word = block(5)->answer();
        type(word);
        QCOMPARE(F->score(), TFormTesti::PointsPerCharacter * int(word.size()));
    }
};

QTEST_MAIN(tst_SpeechInGame)
#include "tst_SpeechInGame.moc"
