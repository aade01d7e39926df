/*
 * Drives Qt's text-to-speech on the engine's own thread. start looks for the speechd engine and a
 * responding service, picks a locale and voice per language, and hands the per-language reasons to
 * report. say replaces any pending phrases with those that can be spoken, and sayNext says them
 * one at a time, each next one started when stateChanged sees Ready after Speaking. A service
 * error empties the queue and marks every language missing, so later say calls drop every phrase.
 */
#include "SpeechEngine.h"

#include <QTextToSpeech>

namespace {

const char *const EngineName = "speechd";
const char *const NoEngineText =
    "Puhe ei ole käytettävissä: Qt:n puheliitännäinen speechd puuttuu (paketti qt6-speech-speechd-plugin).";
const char *const NoServiceText =
    "Puhe ei ole käytettävissä: puhepalvelu speech-dispatcher ei vastaa%1.";
const char *const ServiceLostText = "Puhe ei ole käytettävissä: puhepalvelu speech-dispatcher lakkasi vastaamasta%1.";
const char *const NoVoiceText =
    "Kielelle %1 ei ole puheääntä (paketti speech-dispatcher-espeak-ng antaa sen).";

// Indexed by the language number of Speaker, 0 to 2, so this order must match it and
// LanguageNames.
const QLocale::Language Languages[SpeechEngine::LanguageCount] = {QLocale::Finnish, QLocale::Swedish,
                                                                 QLocale::English};
const char *const LanguageNames[SpeechEngine::LanguageCount] = {"suomi", "ruotsi", "englanti"};

QString because(const QString &detail)
{
    // An empty detail adds nothing, so the message ends right after the verb; a detail such as
    // "timeout" becomes " (timeout)".
    return detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
}

} // namespace

void SpeechEngine::start()
{
    // Without the plugin FSpeech stays null, so say and stop do nothing from then on.
    if (!QTextToSpeech::availableEngines().contains(QLatin1String(EngineName))) {
        FMissing.fill(QString::fromUtf8(NoEngineText));
        report(FMissing);
        return;
    }
    FSpeech = new QTextToSpeech(QLatin1String(EngineName), this);
    // A service that lists no locale at all is reported as not answering.
    if (FSpeech->state() == QTextToSpeech::Error || FSpeech->availableLocales().isEmpty()) {
        FMissing.fill(QString::fromUtf8(NoServiceText).arg(because(FSpeech->errorString())));
        report(FMissing);
        return;
    }
    for (int i = 0; i < LanguageCount; ++i)
        FMissing[i] = chooseVoice(i) ? QString() : QString::fromUtf8(NoVoiceText).arg(QLatin1String(LanguageNames[i]));
    // Connected only once the voices are chosen, so the locale switching in chooseVoice reaches
    // neither handler.
    connect(FSpeech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) { stateChanged(s); });
    connect(FSpeech, &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason, const QString &why) { serviceLost(why); });
    report(FMissing);
}

// The voice of the language itself where there is one (fi_FI, sv_SE, en_US), else the
// first of its locales.
bool SpeechEngine::chooseVoice(int language)
{
    const QLocale exact(Languages[language]);
    QList<QLocale> candidates;
    for (const QLocale &locale : FSpeech->availableLocales()) {
        if (locale.language() != Languages[language])
            continue;
        if (locale == exact)
            candidates.prepend(locale);
        else
            candidates.append(locale);
    }
    for (const QLocale &locale : std::as_const(candidates)) {
        // Only a locale that actually lists voices is kept; the engine is left on the last locale
        // tried.
        FSpeech->setLocale(locale);
        const QList<QVoice> voices = FSpeech->availableVoices();
        if (!voices.isEmpty()) {
            FLocales[language] = locale;
            FVoices[language] = voices.first();
            return true;
        }
    }
    return false;
}

void SpeechEngine::say(const QList<Speaker::Phrase> &phrases)
{
    if (!FSpeech)
        return;
    FPending.clear();
    for (const Speaker::Phrase &p : phrases) {
        // Out-of-range languages, languages without a voice and empty texts are dropped, so
        // FLocales and FVoices are read only where chooseVoice filled them.
        if (p.language >= 0 && p.language < LanguageCount && FMissing[p.language].isEmpty() && !p.text.isEmpty())
            FPending.append(p);
    }
    // A new word replaces the one being said: nothing ever queues up behind it.
    FSpeech->stop();
    FBegun = false;
    sayNext();
}

void SpeechEngine::stop()
{
    FPending.clear();
    if (FSpeech)
        FSpeech->stop();
}

void SpeechEngine::sayNext()
{
    if (FPending.isEmpty())
        return;
    const Speaker::Phrase phrase = FPending.takeFirst();
    // FVoiceInUse starts at -1, so the first phrase always sets its locale and voice; after that a
    // pair in Finnish and English switches twice.
    if (phrase.language != FVoiceInUse) {
        FSpeech->setLocale(FLocales[phrase.language]);
        FSpeech->setVoice(FVoices[phrase.language]);
        FVoiceInUse = phrase.language;
    }
    FBegun = false;
    FSpeech->say(phrase.text);
}

void SpeechEngine::stateChanged(int state)
{
    if (state == QTextToSpeech::Speaking) {
        FBegun = true;
    } else if (state == QTextToSpeech::Ready && FBegun) {
        FBegun = false;
        sayNext();
    } else if (state == QTextToSpeech::Error) {
        serviceLost(FSpeech->errorString());
    }
}

void SpeechEngine::serviceLost(const QString &why)
{
    FPending.clear();
    FMissing.fill(QString::fromUtf8(ServiceLostText).arg(because(why)));
    report(FMissing);
}
