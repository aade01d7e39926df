#pragma once

#include "Speaker.h"

#include <QStringList>

// Says into a log, "LANGUAGE TEXT" a phrase. MUTE, when given, is a language without a
// voice once the voices are known.
class FakeSpeaker : public Speaker
{
public:
    explicit FakeSpeaker(QStringList *log, int mute = -1)
        : FLog(log), FMute(mute)
    {
    }
    void say(const QList<Phrase> &phrases) override
    {
        for (const Phrase &p : phrases)
            FLog->append(QString::number(p.language) + QLatin1Char(' ') + p.text);
    }
    void stop() override {}
    bool hasVoice(int language) const override { return language != FMute; }
    QString missingVoice(int language) const override
    {
        return language == 1 && FMute == 1 ? QStringLiteral("Kielelle ruotsi ei ole puheääntä.") : QString();
    }
    void setVoicesChanged(std::function<void()> changed) override { changed(); }

private:
    QStringList *FLog;
    int FMute;
};
