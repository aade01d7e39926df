#pragma once

#include "SpeechEngine.h"

#include <QObject>

class QThread;

// The speaker the speech module makes: the engine on a thread of its own, asked by
// queued calls, its voices reported back to the game's thread.
class QtSpeaker : public QObject, public Speaker
{
    Q_OBJECT
public:
    QtSpeaker();
    ~QtSpeaker() override;

    void say(const QList<Phrase> &phrases) override;
    void stop() override;
    bool hasVoice(int language) const override;
    QString missingVoice(int language) const override;
    void setVoicesChanged(std::function<void()> changed) override;

private:
    void found(const SpeechEngine::Missing &missing);

    QThread *FThread = nullptr;
    SpeechEngine *FEngine = nullptr;
    bool FKnown = false;
    SpeechEngine::Missing FMissing;
    std::function<void()> FChanged;
};
