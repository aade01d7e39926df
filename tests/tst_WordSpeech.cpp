/*
 * Drives WordSpeech through sequences of game events and checks, word by word, what a fake speaker
 * is asked to say. Each WordSpeech gets a factory that makes FakeSpeaker objects. These write into
 * the shared FSaid log, and the factory counts each speaker it makes in FMade. init() clears both
 * before every test function and data row. The run() helper turns one text event into one
 * WordSpeech call, so each whatIsSaid row is a list of events plus the log lines expected
 * afterwards; other tests check lazy creation of the speaker, missing-voice reports and the loader
 * with no speech module present.
 */
#include "SpeechModule.h"
#include "WordSpeech.h"

#include <QtTest>

namespace {

// Language numbers index this table: 0 is "fi", 1 "sv", 2 "en", so the event "hit katt 1" is
// logged as "sv katt".
const char *const Codes[] = {"fi", "sv", "en"};

// Records what it is asked to say, as "fi kissa | sv katt", one entry a say().
class FakeSpeaker : public Speaker
{
public:
    explicit FakeSpeaker(QStringList *log)
        : FLog(log)
    {
    }
    // Joins all phrases of one call into a single log entry, so a miss that says two words appears
    // as "fi kissa | sv katt" rather than as two entries.
    void say(const QList<Phrase> &phrases) override
    {
        QStringList parts;
        for (const Phrase &p : phrases)
            parts << QStringLiteral("%1 %2").arg(QLatin1String(Codes[p.language]), p.text);
        FLog->append(parts.join(QLatin1String(" | ")));
    }
    void stop() override { FLog->append(QStringLiteral("stop")); }
    // Only language 1 lacks a voice here, and missingVoice gives text only for it, which
    // missingVoiceReported relies on.
    bool hasVoice(int language) const override { return language != 1; }
    QString missingVoice(int language) const override
    {
        return language == 1 ? QStringLiteral("Kielelle ruotsi ei ole puheääntä") : QString();
    }
    // Calls the callback at once, so a test sees exactly one change when WordSpeech passes its
    // callback to a newly made speaker.
    void setVoicesChanged(std::function<void()> changed) override { changed(); }

private:
    QStringList *FLog;
};

} // namespace

class tst_WordSpeech : public QObject
{
    Q_OBJECT

private:
    // Every FakeSpeaker made in a test keeps a raw pointer to this log, so it must outlive the
    // WordSpeech under test.
    QStringList FSaid;
    int FMade = 0;
    WordSpeech::Factory factory()
    {
        return [this] {
            ++FMade;
            return std::make_unique<FakeSpeaker>(&FSaid);
        };
    }

    // Runs one event: "hit WORD LANG", "miss SHOWN LANG ANSWER LANG", "lead WORD LANG",
    // "f3 WORD LANG", "speak on|off", "dictation on|off".
    static void run(WordSpeech &speech, const QString &event)
    {
        // A bare "lead" splits into one element; a.value() below then gives an empty word and
        // language 0 instead of indexing past the end.
        const QStringList a = event.split(QLatin1Char(' '));
        if (a[0] == QLatin1String("hit"))
            speech.hit(a[1], a[2].toInt());
        else if (a[0] == QLatin1String("miss"))
            speech.missed(a[1], a[2].toInt(), a[3], a[4].toInt());
        else if (a[0] == QLatin1String("lead"))
            speech.leadChanged(a.value(1), a.value(2).toInt());
        else if (a[0] == QLatin1String("f3"))
            speech.hearAgain(a[1], a[2].toInt());
        else if (a[0] == QLatin1String("speak"))
            speech.setSpeaking(a[1] == QLatin1String("on"));
        else if (a[0] == QLatin1String("dictation"))
            speech.setDictation(a[1] == QLatin1String("on"));
        else
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
    }

private slots:
    void init()
    {
        FSaid.clear();
        FMade = 0;
    }

    void whatIsSaid_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("speech off: a hit says nothing")
            << QStringList{"hit kissa 0"} << QStringList{};
        QTest::newRow("a hit says the typed word in its language")
            << QStringList{"speak on", "hit kissa 0"} << QStringList{"fi kissa"};
        QTest::newRow("a hit in the drill says the answer typed, in the answer language")
            << QStringList{"speak on", "hit katt 1"} << QStringList{"sv katt"};
        // An answer language of -1 marks a miss outside the drill.
        QTest::newRow("a miss outside the drill says nothing")
            << QStringList{"speak on", "miss kissa 0 kissa -1"} << QStringList{};
        QTest::newRow("a miss in the drill says the shown word, then its answer")
            << QStringList{"speak on", "miss kissa 0 katt 1"} << QStringList{"fi kissa | sv katt"};
        QTest::newRow("a miss in the drill with speech off says nothing")
            << QStringList{"miss kissa 0 katt 1"} << QStringList{};
        // F3 is said even before "speak on", unlike a hit.
        QTest::newRow("F3 says the lead word, speech on or off")
            << QStringList{"f3 dog 2", "speak on", "f3 hund 1"} << QStringList{"en dog", "sv hund"};
        QTest::newRow("a new lead says nothing outside dictation")
            << QStringList{"speak on", "lead talo 0"} << QStringList{};
        QTest::newRow("dictation says each new lead block's word")
            << QStringList{"dictation on", "lead talo 0", "lead hus 1"} << QStringList{"fi talo", "sv hus"};
        QTest::newRow("dictation turned on says the block already in the lead")
            << QStringList{"lead talo 0", "dictation on"} << QStringList{"fi talo"};
        // The empty "lead" adds nothing to the log, while the later "f3 x 0" and "lead koira 0"
        // each still speak.
        QTest::newRow("no block on the board: nothing to say")
            << QStringList{"dictation on", "lead", "f3 x 0", "lead koira 0"} << QStringList{"fi x", "fi koira"};
        // Each expected entry is one say() call; a stop() between them would appear as "stop", so
        // replacing a word logs no stop.
        QTest::newRow("a new word replaces the one being said, never queued behind it")
            << QStringList{"speak on", "miss kissa 0 katt 1", "hit koira 0", "hit talo 0"}
            << QStringList{"fi kissa | sv katt", "fi koira", "fi talo"};
        // Only the final "speak off", with dictation already off, calls stop(); turning dictation
        // off while speaking is on logs nothing.
        QTest::newRow("speech and dictation both off stops the voice")
            << QStringList{"speak on", "hit koira 0", "dictation on", "dictation off", "speak off"}
            << QStringList{"fi koira", "stop"};
    }
    // Each row gets a fresh WordSpeech, and init() has emptied FSaid, so the log holds only this
    // row's speech.
    void whatIsSaid()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, said);
        WordSpeech speech(factory());
        for (const QString &e : std::as_const(events))
            run(speech, e);
        QCOMPARE(FSaid, said);
    }

    // The engine is loaded at the first use, never before: a game without speech never maps it.
    void speakerMadeOnFirstUse()
    {
        WordSpeech speech(factory());
        speech.hit(QStringLiteral("kissa"), 0);
        speech.leadChanged(QStringLiteral("talo"), 0);
        speech.missed(QStringLiteral("kissa"), 0, QStringLiteral("katt"), 1);
        QCOMPARE(FMade, 0);
        // Before any speaker exists, missingVoice is empty even for language 1, which FakeSpeaker
        // reports as missing.
        QVERIFY(speech.missingVoice(1).isEmpty());
        speech.setSpeaking(true);
        speech.setDictation(true);
        speech.hit(QStringLiteral("kissa"), 0);
        // Turning on speaking and dictation and then a hit made exactly one speaker, so later uses
        // reuse it.
        QCOMPARE(FMade, 1);
    }

    void missingVoiceReported()
    {
        WordSpeech speech(factory());
        int changes = 0;
        speech.setVoicesChanged([&changes] { ++changes; });
        speech.setDictation(true);
        // Turning dictation on makes the speaker, whose setVoicesChanged runs this callback once.
        QCOMPARE(changes, 1);
        QVERIFY(speech.missingVoice(0).isEmpty());
        QCOMPARE(speech.missingVoice(1), QStringLiteral("Kielelle ruotsi ei ole puheääntä"));
    }

    // Without the module beside the program nothing is said, and every language says why.
    void withoutModule()
    {
        // With no speech module beside the program this still returns a speaker; saying a word
        // through it must not fail, and it has no voice for languages 0 to 2.
        const std::unique_ptr<Speaker> speaker = loadSpeechModule();
        QVERIFY(speaker);
        speaker->say(QStringLiteral("kissa"), 0);
        for (int language = 0; language < 3; ++language) {
            QVERIFY(!speaker->hasVoice(language));
            QVERIFY2(speaker->missingVoice(language).startsWith(QStringLiteral("Puhe ei ole käytettävissä")),
                     qPrintable(speaker->missingVoice(language)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_WordSpeech)
#include "tst_WordSpeech.moc"
