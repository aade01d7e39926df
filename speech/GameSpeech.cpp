#include "GameSpeech.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {

const char *const SpeakKey = "speakWords";
const char *const DictationKey = "dictation";
const char *const SpeakTip = "Sanoo osutun sanan ääneen.";
const char *const DictationTip = "Piilottaa palikoiden sanat ja sanoo oikeaa reunaa lähimmän palikan sanan.";
const char *const HearAgainTip = "Sanoo oikeaa reunaa lähimmän palikan sanan uudelleen.";
const char *const HearAgainShortcut = "F3";

} // namespace

GameSpeech::GameSpeech(QMenu *options, const QList<QWidget *> &blocks, QWidget *window, WordSpeech::Factory factory)
    : QObject(window), FSpeech(std::move(factory)), FLead(blocks)
{
    options->addSeparator();
    FSpeak = options->addAction(tr("Spea&k words"));
    FSpeak->setObjectName(QStringLiteral("Speakwords1"));
    FSpeak->setCheckable(true);
    FDictation = options->addAction(tr("&Dictation"));
    FDictation->setObjectName(QStringLiteral("Dictation1"));
    FDictation->setCheckable(true);
    FHearAgain = options->addAction(tr("&Hear again"));
    FHearAgain->setObjectName(QStringLiteral("Hearagain1"));
    FHearAgain->setShortcut(QKeySequence(QLatin1String(HearAgainShortcut)));
    // A greyed menu item's tip shows only under the mouse, and assistive technology reads
    // no tip of a menu item: the reason is a line of its own.
    FReason = options->addAction(QString());
    FReason->setObjectName(QStringLiteral("SpeechReason1"));
    FReason->setEnabled(false);
    // No speaker yet, so no voice is missing: the items with their tips, the reason hidden.
    voicesChanged();
    // A disabled item's tip says why it is disabled.
    options->setToolTipsVisible(true);
    window->addActions({FSpeak, FDictation, FHearAgain});

    // toggled also fires when the code unticks an item for want of a voice; triggered only for the player.
    connect(FSpeak, &QAction::triggered, this, &GameSpeech::speakToggled);
    connect(FDictation, &QAction::triggered, this, &GameSpeech::dictationToggled);
    connect(FHearAgain, &QAction::triggered, this, &GameSpeech::hearAgain);
    FLead.changed = [this](int block) { leadChanged(block); };
    FSpeech.setVoicesChanged([this] { voicesChanged(); });
}

void GameSpeech::restore()
{
    QSettings settings;
    const bool speak = settings.value(QLatin1String(SpeakKey), false).toBool();
    const bool dictation = settings.value(QLatin1String(DictationKey), false).toBool();
    FSpeak->setChecked(speak);
    FSpeech.setSpeaking(speak);
    setDictation(dictation);
    // A speaker that knows its voices at once, as one that would not load, says so only now.
    voicesChanged();
}

void GameSpeech::speakToggled(bool on)
{
    QSettings().setValue(QLatin1String(SpeakKey), on);
    FSpeech.setSpeaking(on);
    voicesChanged();
}

void GameSpeech::dictationToggled(bool on)
{
    QSettings().setValue(QLatin1String(DictationKey), on);
    setDictation(on);
    voicesChanged();
}

void GameSpeech::setDictation(bool on)
{
    FDictation->setChecked(on);
    // The window hides the words and starts a game of the new kind before the first lead
    // is said; turned off, nothing is said of the new game's blocks.
    if (on && dictationChanged)
        dictationChanged(true);
    FSpeech.setDictation(on);
    FLead.setWatching(on);
    if (!on && dictationChanged)
        dictationChanged(false);
}

void GameSpeech::hearAgain()
{
    const int block = FLead.current();
    if (block < 0 || !wordToType)
        return;
    const Speaker::Phrase word = wordToType(block);
    FSpeech.hearAgain(word.text, word.language);
}

void GameSpeech::leadChanged(int block)
{
    if (block < 0 || !wordToType) {
        FSpeech.leadChanged(QString(), 0);
        return;
    }
    const Speaker::Phrase word = wordToType(block);
    FSpeech.leadChanged(word.text, word.language);
}

void GameSpeech::newGame()
{
    FLead.reset();
    // The last game's lead is no word to say when Dictation is next turned on.
    FSpeech.leadChanged(QString(), 0);
}

void GameSpeech::setTypedLanguage(int language)
{
    FTypedLanguage = language;
    voicesChanged();
}

void GameSpeech::voicesChanged()
{
    const QString why = FSpeech.missingVoice(FTypedLanguage);
    grey(FSpeak, why, QString::fromUtf8(SpeakTip));
    grey(FDictation, why, QString::fromUtf8(DictationTip));
    grey(FHearAgain, why, QString::fromUtf8(HearAgainTip));
    // Read as plain text: an ampersand in it is no mnemonic.
    FReason->setText(QString(why).replace(QLatin1Char('&'), QLatin1String("&&")));
    FReason->setVisible(!why.isEmpty());
    if (why.isEmpty())
        return;
    // Unticked for this run only: the choice stays remembered for a run that has a voice.
    FSpeak->setChecked(false);
    FSpeech.setSpeaking(false);
    if (FDictation->isChecked())
        setDictation(false);
}

void GameSpeech::grey(QAction *item, const QString &why, const QString &tip)
{
    item->setEnabled(why.isEmpty());
    const QString text = why.isEmpty() ? tip : why;
    item->setStatusTip(text);
    item->setToolTip(text);
}
