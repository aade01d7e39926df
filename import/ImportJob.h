#pragma once

#include "WordImport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// Reads one word list for the game on a thread of its own, so that the window goes on
// while a long list is read; tells how far it has come and can be stopped. When the data
// folder cannot take the list, it is read into the spare folder instead.
class ImportJob : public QObject
{
    Q_OBJECT
public:
    // SPAREDIR is asked for, on the job's thread, only when DATADIR fails.
    ImportJob(const QString &file, const QString &dataDir, std::function<QString()> spareDir,
              QObject *parent = nullptr);
    // Stops a job still running and waits for its thread.
    ~ImportJob() override;

    void start();
    // True from start() until finished() has come.
    bool isRunning() const;
    // Thousandths of the work done so far: the list hashed, then read (a word database too).
    int permille() const { return FPermille.load(); }
    // Asks the job to stop; finished() still comes, with a cancelled report. Heard within
    // a chunk of a text list or a thousand SQLite steps, however large or slow the list;
    // once the list is read, the copy is finished and a cancel changes nothing.
    void cancel() { FCancel.store(true); }

    // Once finished() has come: what the import gave, and whether the spare folder took it.
    const WordImport::GameList &result() const { return FResult; }
    bool inSpareDir() const { return FInSpareDir; }

signals:
    void finished();

private:
    void run();

    QString FFile;
    QString FDataDir;
    std::function<QString()> FSpareDir;
    QThread *FThread = nullptr;
    bool FDone = false;
    std::atomic<int> FPermille{0};
    std::atomic<bool> FCancel{false};
    WordImport::GameList FResult;
    bool FInSpareDir = false;
};
