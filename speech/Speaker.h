#pragma once

#include <QList>
#include <QString>

#include <functional>

// The narrow interface between the game and whatever speaks. A language is a column of
// the word table: 0 Finnish, 1 Swedish, 2 English. Header only, so that the speech module
// implements it without linking the game's code.
class Speaker
{
public:
    struct Phrase
    {
        QString text;
        int language = 0;
        bool operator==(const Phrase &o) const { return text == o.text && language == o.language; }
    };

    virtual ~Speaker() = default;

    // Stops whatever is being said and says the phrases one after another. Never waits.
    virtual void say(const QList<Phrase> &phrases) = 0;
    void say(const QString &text, int language) { say(QList<Phrase>{{text, language}}); }
    virtual void stop() = 0;
    // True once a voice for the language is known to be there.
    virtual bool hasVoice(int language) const = 0;
    // In Finnish, why the language cannot be spoken; empty while it can or is not known yet.
    virtual QString missingVoice(int language) const = 0;
    // Called on the game's thread each time what the two above answer may have changed.
    virtual void setVoicesChanged(std::function<void()> changed) = 0;
};

// The speech module's one exported symbol: a new speaker, its engine started in the background.
extern "C" {
using CreateSpeakerFunction = Speaker *(*)();
}
#define KELMOS_CREATE_SPEAKER "kelmosCreateSpeaker"
