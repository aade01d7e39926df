#include "FakeSpeaker.h"
#include "GameSpeech.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QSettings>
#include <QtTest>

// Three blocks on a window's board; block I types "wordI" in language 0.
class tst_GameSpeech : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        QMainWindow window;
        QMenu *options;
        QList<QWidget *> blocks;
        QStringList said;
        int made = 0;
        std::unique_ptr<GameSpeech> speech;
        QList<bool> dictation;
        Fixture()
        {
            options = window.menuBar()->addMenu(QStringLiteral("&Options"));
            auto *board = new QWidget(&window);
            window.setCentralWidget(board);
            window.resize(1000, 400);
            for (int i = 0; i < 3; ++i) {
                auto *b = new QWidget(board);
                b->setGeometry(-100, 40 * i, 100, 30);
                blocks << b;
            }
            speech = std::make_unique<GameSpeech>(options, blocks, &window, [this] {
                ++made;
                return std::make_unique<FakeSpeaker>(&said, 1);
            });
            speech->wordToType = [](int i) { return Speaker::Phrase{QStringLiteral("word%1").arg(i), 0}; };
            speech->dictationChanged = [this](bool on) { dictation << on; };
            window.show();
        }
    };

private slots:
    void init() { QSettings().clear(); }

    void itemsOffByDefault()
    {
        Fixture f;
        f.speech->restore();
        QStringList texts;
        for (QAction *a : f.options->actions()) {
            if (a->isVisible())
                texts << a->text();
        }
        QCOMPARE(texts, (QStringList{QString(), "Spea&k words", "&Dictation", "&Hear again"}));
        QVERIFY(!f.speech->reasonItem()->isVisible());
        QVERIFY(!f.speech->speakItem()->isChecked());
        QVERIFY(!f.speech->dictationItem()->isChecked());
        QCOMPARE(f.speech->hearAgainItem()->shortcut(), QKeySequence(Qt::Key_F3));
        // Nothing asked for: the engine is not made.
        QCOMPARE(f.made, 0);
    }

    void choicesRemembered_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key");
        QTest::newRow("speak words") << "Speakwords1" << "speakWords";
        QTest::newRow("dictation") << "Dictation1" << "dictation";
    }
    void choicesRemembered()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        {
            Fixture f;
            f.speech->restore();
            QAction *a = f.window.findChild<QAction *>(item);
            QVERIFY(a);
            a->trigger();
            QCOMPARE(QSettings().value(key).toBool(), true);
            QCOMPARE(f.made, 1);
        }
        Fixture again;
        again.speech->restore();
        QVERIFY(again.window.findChild<QAction *>(item)->isChecked());
        QCOMPARE(again.made, 1);
    }

    void dictationSaysEachLead()
    {
        Fixture f;
        f.speech->restore();
        f.speech->dictationItem()->trigger();
        QCOMPARE(f.dictation, (QList<bool>{false, true}));
        f.blocks[2]->move(10, f.blocks[2]->y());
        f.blocks[0]->move(20, f.blocks[0]->y());
        f.blocks[0]->move(21, f.blocks[0]->y());
        QCOMPARE(f.said, (QStringList{"0 word2", "0 word0"}));
        f.speech->hearAgainItem()->trigger();
        QCOMPARE(f.said.last(), QStringLiteral("0 word0"));
    }

    // No voice for the language typed: greyed out, unticked for this run, and the tip says why.
    void noVoiceGreysOut()
    {
        QSettings().setValue("dictation", true);
        Fixture f;
        f.speech->restore();
        f.speech->setTypedLanguage(1);
        for (QAction *a : {f.speech->speakItem(), f.speech->dictationItem(), f.speech->hearAgainItem()}) {
            QVERIFY(!a->isEnabled());
            QCOMPARE(a->toolTip(), QStringLiteral("Kielelle ruotsi ei ole puheääntä."));
            QCOMPARE(a->statusTip(), a->toolTip());
        }
        QVERIFY(f.speech->reasonItem()->isVisible() && !f.speech->reasonItem()->isEnabled());
        QCOMPARE(f.speech->reasonItem()->text(), QStringLiteral("Kielelle ruotsi ei ole puheääntä."));
        QVERIFY(!f.speech->dictationItem()->isChecked());
        QCOMPARE(f.dictation.last(), false);
        QCOMPARE(QSettings().value("dictation").toBool(), true);
        f.speech->setTypedLanguage(0);
        QVERIFY(f.speech->dictationItem()->isEnabled());
        QVERIFY(!f.speech->reasonItem()->isVisible());
    }
};

QTEST_MAIN(tst_GameSpeech)
#include "tst_GameSpeech.moc"
