#include "QtSpeaker.h"

#include <QThread>

namespace {
// How long closing the game waits for the engine's thread before leaving it behind.
constexpr int EngineStopWait = 2000;
} // namespace

QtSpeaker::QtSpeaker()
{
    FThread = new QThread;
    FThread->setObjectName(QStringLiteral("speech"));
    FEngine = new SpeechEngine;
    FEngine->moveToThread(FThread);
    QObject::connect(FThread, &QThread::finished, FEngine, &QObject::deleteLater);
    FEngine->report = [this](const SpeechEngine::Missing &missing) {
        QMetaObject::invokeMethod(this, [this, missing] { found(missing); }, Qt::QueuedConnection);
    };
    FThread->start();
    QMetaObject::invokeMethod(FEngine, &SpeechEngine::start, Qt::QueuedConnection);
}

QtSpeaker::~QtSpeaker()
{
    FThread->quit();
    // A thread stuck in a call to a hung service is left to the end of the process:
    // destroying it while it runs would end the process at once.
    if (FThread->wait(EngineStopWait))
        delete FThread;
}

void QtSpeaker::say(const QList<Phrase> &phrases)
{
    QMetaObject::invokeMethod(FEngine, [engine = FEngine, phrases] { engine->say(phrases); }, Qt::QueuedConnection);
}

void QtSpeaker::stop()
{
    QMetaObject::invokeMethod(FEngine, [engine = FEngine] { engine->stop(); }, Qt::QueuedConnection);
}

bool QtSpeaker::hasVoice(int language) const
{
    return FKnown && language >= 0 && language < SpeechEngine::LanguageCount && FMissing[language].isEmpty();
}

QString QtSpeaker::missingVoice(int language) const
{
    if (!FKnown || language < 0 || language >= SpeechEngine::LanguageCount)
        return QString();
    return FMissing[language];
}

void QtSpeaker::setVoicesChanged(std::function<void()> changed)
{
    FChanged = std::move(changed);
}

void QtSpeaker::found(const SpeechEngine::Missing &missing)
{
    FKnown = true;
    FMissing = missing;
    if (FChanged)
        FChanged();
}

extern "C" Q_DECL_EXPORT Speaker *kelmosCreateSpeaker()
{
    return new QtSpeaker;
}
