#include "ImportJob.h"

#include <QThread>

ImportJob::ImportJob(const QString &file, const QString &dataDir, std::function<QString()> spareDir,
                     QObject *parent)
    : QObject(parent), FFile(file), FDataDir(dataDir), FSpareDir(std::move(spareDir))
{
}

ImportJob::~ImportJob()
{
    if (FThread) {
        cancel();
        FThread->wait();
        delete FThread;
    }
}

void ImportJob::start()
{
    if (FThread)
        return;
    FThread = QThread::create([this] { run(); });
    // Queued to this object's thread: the result is read where the job was made. The
    // thread itself may still be winding up then, so the job keeps its own mark.
    connect(FThread, &QThread::finished, this, [this] {
        FDone = true;
        emit finished();
    });
    FThread->start();
}

bool ImportJob::isRunning() const
{
    return FThread && !FDone;
}

void ImportJob::run()
{
    const WordImport::Progress progress = [this](int permille) {
        FPermille.store(permille);
        return !FCancel.load();
    };
    FResult = WordImport::prepareForGame(FFile, FDataDir, progress);
    if (FResult.folderFailed && !FResult.report.cancelled && FSpareDir) {
        const QString spare = FSpareDir();
        if (!spare.isEmpty()) {
            FResult = WordImport::prepareForGame(FFile, spare, progress);
            FInSpareDir = !FResult.database.isEmpty();
        }
    }
    FPermille.store(1000);
}
