#include "WordSpeech.h"

WordSpeech::WordSpeech(Factory factory)
    : FFactory(std::move(factory))
{
}

WordSpeech::~WordSpeech() = default;

void WordSpeech::start()
{
    if (FSpeaker || !FFactory)
        return;
    FSpeaker = FFactory();
    if (FSpeaker && FVoicesChanged)
        FSpeaker->setVoicesChanged(FVoicesChanged);
}

void WordSpeech::setSpeaking(bool on)
{
    FSpeaking = on;
    if (on)
        start();
    else if (!FDictation)
        stop();
}

void WordSpeech::setDictation(bool on)
{
    FDictation = on;
    if (!on) {
        if (!FSpeaking)
            stop();
        return;
    }
    start();
    // The block already in the lead is the first one to hear.
    if (!FLead.text.isEmpty())
        say({FLead});
}

void WordSpeech::hit(const QString &typed, int language)
{
    if (FSpeaking)
        say({{typed, language}});
}

void WordSpeech::missed(const QString &shown, int shownLanguage, const QString &answer, int answerLanguage)
{
    // Outside the drill the word that got away is no lesson: it says nothing.
    if (FSpeaking && answerLanguage >= 0)
        say({{shown, shownLanguage}, {answer, answerLanguage}});
}

void WordSpeech::leadChanged(const QString &word, int language)
{
    FLead = {word, language};
    if (FDictation && !word.isEmpty())
        say({FLead});
}

void WordSpeech::hearAgain(const QString &word, int language)
{
    // Asked for by the player: said even with Speak words off.
    if (!word.isEmpty())
        say({{word, language}});
}

void WordSpeech::stop()
{
    if (FSpeaker)
        FSpeaker->stop();
}

void WordSpeech::say(const QList<Speaker::Phrase> &phrases)
{
    start();
    if (FSpeaker)
        FSpeaker->say(phrases);
}

QString WordSpeech::missingVoice(int language) const
{
    return FSpeaker ? FSpeaker->missingVoice(language) : QString();
}

void WordSpeech::setVoicesChanged(std::function<void()> changed)
{
    FVoicesChanged = std::move(changed);
    if (FSpeaker)
        FSpeaker->setVoicesChanged(FVoicesChanged);
}
