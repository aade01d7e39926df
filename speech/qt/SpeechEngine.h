#pragma once

#include "Speaker.h"

#include <QLocale>
#include <QObject>
#include <QVoice>

#include <array>

class QTextToSpeech;

// Qt's text-to-speech on its own thread: talking to the speech service can take its time
// (starting it, or one that no longer answers), and the game must never wait for that.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int LanguageCount = 3;
    // What the engine can say: per language an empty text where a voice was found, else
    // why none was, in Finnish.
    using Missing = std::array<QString, LanguageCount>;

    // Called on the engine's thread whenever the voices have been looked for again.
    std::function<void(const Missing &)> report;

    // On the engine's thread: the engine, its voices, and the first report.
    void start();
    void say(const QList<Speaker::Phrase> &phrases);
    void stop();

private:
    void sayNext();
    void stateChanged(int state);
    void serviceLost(const QString &why);
    bool chooseVoice(int language);

    QTextToSpeech *FSpeech = nullptr;
    Missing FMissing;
    std::array<QLocale, LanguageCount> FLocales;
    std::array<QVoice, LanguageCount> FVoices;
    QList<Speaker::Phrase> FPending;
    int FVoiceInUse = -1;
    // A phrase ends at Ready only after it began: a cancel's late Ready ends nothing.
    bool FBegun = false;
};
