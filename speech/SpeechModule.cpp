#include "SpeechModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

const char *const ModuleName = "kelmos_speech_qt";
const char *const NoModuleText = "Puhe ei ole käytettävissä: puhemoduulia ei voitu ladata (%1).";

// Stands in for the module that would not load: nothing is ever said.
class SilentSpeaker : public Speaker
{
public:
    explicit SilentSpeaker(QString why)
        : FWhy(std::move(why))
    {
    }
    void say(const QList<Phrase> &) override {}
    void stop() override {}
    bool hasVoice(int) const override { return false; }
    QString missingVoice(int) const override { return FWhy; }
    void setVoicesChanged(std::function<void()>) override {}

private:
    QString FWhy;
};

} // namespace

std::unique_ptr<Speaker> loadSpeechModule()
{
    // Never unloaded: the speaker's code must outlive it.
    QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(ModuleName));
    auto create = reinterpret_cast<CreateSpeakerFunction>(module.resolve(KELMOS_CREATE_SPEAKER));
    if (!create)
        return std::make_unique<SilentSpeaker>(QString::fromUtf8(NoModuleText).arg(module.errorString()));
    return std::unique_ptr<Speaker>(create());
}
