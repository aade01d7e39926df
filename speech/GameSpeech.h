#pragma once

#include "LeadBlock.h"
#include "WordSpeech.h"

#include <QObject>

class QAction;
class QMenu;

// Speech in the game window: the items Speak words, Dictation and Hear again (F3) at the
// end of the Options menu, remembered in the settings, greyed out with the reason when
// there is no voice, and the lead block followed while Dictation is on. The window tells
// it of hits, misses and the language typed, and hides the blocks' words when told.
class GameSpeech : public QObject
{
    Q_OBJECT
public:
    // WINDOW holds the items too, so that F3 works with the menu closed.
    GameSpeech(QMenu *options, const QList<QWidget *> &blocks, QWidget *window,
               WordSpeech::Factory factory);

    // What the player must type at block I, and in which language.
    std::function<Speaker::Phrase(int block)> wordToType;
    // Dictation was turned on or off by the player, or off for want of a voice.
    std::function<void(bool on)> dictationChanged;

    // Reads the settings: a choice remembered as on starts the engine now.
    void restore();
    void setTypedLanguage(int language);
    bool dictation() const { return FSpeech.dictation(); }

    void hit(const QString &typed, int language) { FSpeech.hit(typed, language); }
    void missed(const QString &shown, int shownLanguage, const QString &answer, int answerLanguage)
    {
        FSpeech.missed(shown, shownLanguage, answer, answerLanguage);
    }
    // A new game: the first block in is a new lead, even if it led the last game too.
    void newGame();

    QAction *speakItem() const { return FSpeak; }
    QAction *dictationItem() const { return FDictation; }
    QAction *hearAgainItem() const { return FHearAgain; }
    // Below the items, greyed, the reason they are greyed out; hidden while they are not.
    QAction *reasonItem() const { return FReason; }
    WordSpeech &speech() { return FSpeech; }

private:
    void speakToggled(bool on);
    void dictationToggled(bool on);
    // Ticks or unticks Dictation and tells the speech, the lead and the window.
    void setDictation(bool on);
    void hearAgain();
    void leadChanged(int block);
    void voicesChanged();
    void grey(QAction *item, const QString &why, const QString &tip);

    WordSpeech FSpeech;
    LeadBlock FLead;
    QAction *FSpeak = nullptr;
    QAction *FDictation = nullptr;
    QAction *FHearAgain = nullptr;
    QAction *FReason = nullptr;
    int FTypedLanguage = 0;
};
