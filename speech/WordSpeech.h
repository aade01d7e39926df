#pragma once

#include "Speaker.h"

#include <memory>

// What the game says and when: the window reports hits, misses and the lead block, and
// this decides what its speaker says, in which language. The speaker is made on first
// use, so a game that never speaks never loads the speech engine.
class WordSpeech
{
public:
    using Factory = std::function<std::unique_ptr<Speaker>()>;

    explicit WordSpeech(Factory factory);
    ~WordSpeech();
    // What makes the speaker, until it is made: a test's fake in the window's place.
    void setFactory(Factory factory) { FFactory = std::move(factory); }

    // Options > Speak words: a hit says the typed word, a miss in the drill the pair.
    void setSpeaking(bool on);
    // Options > Dictation: each new lead block's word is said.
    void setDictation(bool on);
    bool dictation() const { return FDictation; }

    // TYPED hit a block, typed in LANGUAGE.
    void hit(const QString &typed, int language);
    // A block got away; ANSWER_LANGUAGE < 0 unless an answer language is chosen.
    void missed(const QString &shown, int shownLanguage, const QString &answer, int answerLanguage);
    // Another block, or the same with a new word, is now nearest the right edge; WORD is
    // what the player must type, in LANGUAGE, and empty when no block is on the board.
    void leadChanged(const QString &word, int language);
    // F3: the word of the block nearest the right edge (the window finds it), once more.
    void hearAgain(const QString &word, int language);
    void stop();

    // In Finnish, why LANGUAGE cannot be heard; empty while it can or before first use.
    QString missingVoice(int language) const;
    // Called whenever missingVoice may answer otherwise.
    void setVoicesChanged(std::function<void()> changed);
    // Makes the speaker now, so that its voices become known.
    void start();
    bool started() const { return FSpeaker != nullptr; }

private:
    void say(const QList<Speaker::Phrase> &phrases);

    Factory FFactory;
    std::unique_ptr<Speaker> FSpeaker;
    std::function<void()> FVoicesChanged;
    bool FSpeaking = false;
    bool FDictation = false;
    Speaker::Phrase FLead;
};
