#include "WordLists.h"

#include "Dialogs.h"
#include "GamePause.h"
#include "Guard.h"
#include "ImportJob.h"
#include "KLauta.h"
#include "QtFinnish.h"
#include "WordDbReader.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <utility>

namespace {

const char *const StillOld = "Pelissä ovat yhä entiset sanat.";
const char *const OwnWords = "Peli käyttää omia sanojaan.";
const char *const OpenHint = "Voit avata oman sanalistan File-valikosta (Open word list…).";

// Words of each language in a sentence: "suomenkielisiä sanoja" and "suomenkieliset sanat".
const char *const LanguageWords[] = {"suomenkielisiä", "ruotsinkielisiä", "englanninkielisiä"};
const char *const LanguageShown[] = {"suomenkieliset", "ruotsinkieliset", "englanninkieliset"};
constexpr int Languages = 3;

// The progress box shows itself only for a list that takes a while.
constexpr int ProgressDelay = 300;
constexpr int ProgressInterval = 50;

QString sentence(const QString &reason)
{
    if (reason.isEmpty())
        return reason;
    QString text = reason.left(1).toUpper() + reason.mid(1);
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString defaultAskFile(QWidget *parent, const QString &folder)
{
    const QStringList filters = {
        QStringLiteral("Sanalistat (*.tsv *.tab *.csv *.txt *.mdb *.db *.sqlite *.sqlite3)"),
        QStringLiteral("Sarkaimin erotellut sanalistat (*.tsv *.tab *.txt)"),
        QStringLiteral("Pilkuin tai puolipistein erotellut sanalistat (*.csv *.txt)"),
        QStringLiteral("Sanatiedostot, sana rivillään (*.txt)"),
        QStringLiteral("SQLite-sanatietokannat (*.mdb *.db *.sqlite *.sqlite3)"),
        QStringLiteral("Kaikki tiedostot (*)"),
    };
    return finnishOpenFileName(parent, QStringLiteral("Avaa sanalista"), folder,
                                        filters.join(QLatin1String(";;")));
}

} // namespace

const char *const WordLists::SettingsKey = "words/list";

WordLists::WordLists(TKLauta *board, QAction *builtIn, QAction *listName, QWidget *parent)
    : QObject(parent), askFile(defaultAskFile), FBoard(board), FBuiltIn(builtIn),
      FListName(listName), FBuiltInDb(board->DbName()), FBuiltInTable(board->TableName()),
      FFolder(dataDir()), FWindow(parent)
{
    // Nothing reads the folder yet: what an earlier run left behind can go now.
    FFolder.removeLeftovers();
    FFolder.prune();
    showChoice();
    FProgressTick.setInterval(ProgressInterval);
    connect(&FProgressTick, &QTimer::timeout, this, &WordLists::showProgressValue);
    FWindow->installEventFilter(this);
}

WordLists::~WordLists()
{
    // The jobs' threads ask this object for the spare folder: they end first.
    stopReading();
}

void WordLists::setPause(GamePause *pause)
{
    FPause = pause;
}

void WordLists::setLanguageItems(const QList<QAction *> &shown, const QList<QAction *> &answers,
                                 QAction *sameAsShown)
{
    FShown = shown;
    FAnswers = answers;
    FSameAsShown = sameAsShown;
}

QString WordLists::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString WordLists::chooseFile(QWidget *parent) const
{
    const QString folder = FFile.isEmpty() ? QDir::homePath() : QFileInfo(FFile).absolutePath();
    return askFile(parent, folder);
}

bool WordLists::atStart(const QString &commandLineFile)
{
    FStartFile = commandLineFile;
    FStartHow = ForThisRun;
    if (FStartFile.isEmpty()) {
        FStartFile = QSettings().value(QLatin1String(SettingsKey)).toString();
        FStartHow = Remembered;
    }
    FWaiting = !FStartFile.isEmpty();
    return FWaiting;
}

void WordLists::openAtStart()
{
    // A list chosen meanwhile has taken the start's place.
    if (!FWaiting || FJob)
        return;
    const QString path = QFileInfo(FStartFile).absoluteFilePath();
    if (FStartHow == Remembered && !QFileInfo::exists(path)) {
        if (openCopy(path))
            return;
        // Only with both gone is the list forgotten, and said so once.
        QSettings().remove(QLatin1String(SettingsKey));
        settle(false);
        tell(true, QStringLiteral("Edellisellä kerralla avattua sanalistaa ei enää löydy:\n%1\n%2")
                       .arg(QDir::toNativeSeparators(path), QString::fromUtf8(OwnWords)));
        return;
    }
    startReading({path, FStartHow});
}

// A remembered list whose file has gone plays from the game's copy, which the import made
// clean: nothing is read or written, so a full disk cannot stop it. The copy goes only
// when the copy itself cannot be played.
bool WordLists::openCopy(const QString &path)
{
    const QString copy = FFolder.copyOf(path);
    if (copy.isEmpty() || !QFileInfo::exists(copy))
        return false;
    if (!FBoard->switchTable(copy, WordDbReader::tableName(), true).isEmpty()) {
        QFile::remove(copy);
        return false;
    }
    // Without a content hash: the recorder hashes the list later, away from the window's thread.
    WordImport::GameList list;
    list.database = copy;
    list.report.languages = WordImport::languagesOf(copy);
    opened({path, Remembered}, list, false);
    return true;
}

void WordLists::sayIfEmpty() const
{
    if (!FBoard->tableEmpty())
        return;
    const QString name = FFile.isEmpty() ? FBoard->DbName() : fileName(FFile);
    ShowCaution(QStringLiteral("Sanatiedostossa ”%1” ei ole yhtään sanaa, joten palikat jäävät tyhjiksi.\n%2")
                    .arg(name, QString::fromUtf8(OpenHint)));
}

void WordLists::open(const QString &file, How how)
{
    startReading({QFileInfo(file).absoluteFilePath(), how});
}

// Reads the list on the import's thread and returns; importFinished() goes on from there.
void WordLists::startReading(const Request &request)
{
    retireReading();
    FRequest = request;
    FCancelAsked = false;
    auto *job = new ImportJob(request.path, FFolder.path(), [this] {
        const QMutexLocker lock(&FFolderLock);
        return FFolder.spareDir();
    }, this);
    FJob = job;
    connect(job, &ImportJob::finished, this, [this, job] { guarded([this, job] { importFinished(job); }); });
    showProgress();
    emit importStarting();
    // Whoever heard of the start may have asked for another list already.
    if (FJob == job)
        job->start();
}

// The reading in progress is no longer wanted: it stops at its next step and goes once it
// has, and its progress box closes.
void WordLists::retireReading()
{
    ImportJob *job = std::exchange(FJob, nullptr);
    closeProgress();
    if (!job)
        return;
    disconnect(job, nullptr, this, nullptr);
    if (!job->isRunning()) {
        delete job;
        return;
    }
    job->cancel();
    connect(job, &ImportJob::finished, job, &QObject::deleteLater);
}

// Every reading stops, and its unfinished files go with it; nothing more is said.
void WordLists::stopReading()
{
    closeProgress();
    FJob = nullptr;
    for (ImportJob *job : findChildren<ImportJob *>(Qt::FindDirectChildrenOnly)) {
        // Cancels and waits for its thread; one whose end was handled goes later.
        if (job->isRunning())
            delete job;
    }
}

bool WordLists::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::Close)
        stopReading();
    return QObject::eventFilter(watched, event);
}

void WordLists::importFinished(ImportJob *job)
{
    if (job != FJob)
        return;
    FJob = nullptr;
    job->deleteLater();
    closeProgress();
    const Request request = FRequest;
    const WordImport::GameList list = job->result();
    const bool spare = job->inSpareDir();
    // Cancel pressed after the last row still counts: the player keeps the list in play.
    if (FCancelAsked || list.report.cancelled) {
        // What the reading made is no list's copy.
        FFolder.prune();
        settle(false);
        return;
    }
    QString why = list.database.isEmpty() ? sentence(list.report.error)
                                          : FBoard->switchTable(list.database, list.table, true);
    // The game's own copy that will not open is the copy's fault, never the list's: made
    // again from the list.
    if (!list.database.isEmpty() && !why.isEmpty() && list.database != request.path && !request.again) {
        QFile::remove(list.database);
        startReading({request.path, request.how, true});
        return;
    }
    if (list.database.isEmpty() && why.isEmpty())
        why = sentence(QStringLiteral("siinä ei ole pelattavia sanoja"));
    if (!why.isEmpty())
        refused(request, why);
    else
        opened(request, list, spare);
}

void WordLists::opened(const Request &request, const WordImport::GameList &list, bool spare)
{
    emit switched();
    FBoard->setSkipsEmpty(true);
    FFile = request.path;
    FContentHash = list.contentHash;
    if (spare) {
        // Another run could not find the copy: the list is read anew then, if chosen again.
        if (request.how == Chosen)
            QSettings().remove(QLatin1String(SettingsKey));
    } else {
        if (request.how == Chosen)
            QSettings().setValue(QLatin1String(SettingsKey), request.path);
        FFolder.opened(request.path, list.database);
    }
    showChoice();

    QStringList notes = useLanguages(list.report.languages);
    if (spare && request.how == Chosen)
        notes << QStringLiteral("Sanalistasta ei voi tehdä kopiota kansioon %1, joten peli ei muista "
                                "listaa seuraavalla kerralla.")
                     .arg(QDir::toNativeSeparators(FFolder.path()));
    // A list seen before says nothing at start: its report came when it was opened.
    const bool report = request.how != Remembered && !list.report.readAsWritten();
    if (report)
        notes << list.report.summary() << list.report.notes;
    settle(true);
    if (report)
        tell(false, notes.join(QLatin1Char('\n')), list.report.text());
    else if (!notes.isEmpty())
        tell(false, notes.join(QLatin1Char('\n')));
}

void WordLists::refused(const Request &request, const QString &why)
{
    // The list is still there: a remembered one stays remembered, and plays again once it can.
    const bool first = settle(false);
    tell(true, QStringLiteral("Sanalistaa ”%1” ei voi käyttää.\n%2\n%3")
                   .arg(fileName(request.path), why, QString::fromUtf8(first ? OwnWords : StillOld)));
}

// Ends the wait at start, if the board waited, and tells the window; true when it waited.
bool WordLists::settle(bool switched)
{
    const bool first = FWaiting;
    FWaiting = false;
    emit done(switched, first);
    return first;
}

void WordLists::tell(bool caution, const QString &text, const QString &details)
{
    // The game waits while the player reads.
    const GamePause::Hold hold(FPause);
    if (caution)
        ShowCaution(text);
    else
        ShowNotice(text, details);
}

// The progress box shows itself once the list takes a while; Cancel stops the reading.
void WordLists::showProgress()
{
    closeProgress();
    FProgress = new QProgressDialog(QString::fromUtf8("Luetaan sanalistaa…"), QStringLiteral("Peru"), 0, 1000,
                                    FWindow->window());
    // Its own bar is set directly: the box's setValue runs the event loop when modal.
    FProgressBar = new QProgressBar(FProgress);
    FProgress->setBar(FProgressBar);
    FProgress->setRange(0, 1000);
    FProgress->setWindowTitle(QStringLiteral("Sanalista"));
    // Not modal: the game, its menus and Close go on, and a list chosen meanwhile replaces this one.
    FProgress->setWindowModality(Qt::NonModal);
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setMinimumDuration(ProgressDelay);
    FProgress->setValue(0);
    connect(FProgress, &QProgressDialog::canceled, this, [this] {
        FCancelAsked = true;
        if (FJob)
            FJob->cancel();
    });
    FProgressTick.start();
}

void WordLists::showProgressValue()
{
    if (FJob && FProgress && !FProgress->wasCanceled())
        FProgressBar->setValue(qMin(FJob->permille(), 999));
}

void WordLists::closeProgress()
{
    FProgressTick.stop();
    delete FProgress;
    FProgressBar = nullptr;
}

// Greys out the languages the list has no words in and leaves them if they are in play;
// gives what the player is told about it.
QStringList WordLists::useLanguages(unsigned languages)
{
    QStringList notes;
    const auto has = [languages](int language) { return language >= 0 && language < Languages && (languages >> language) & 1u; };
    for (int i = 0; i < FShown.size() && i < Languages; ++i)
        FShown.at(i)->setEnabled(has(i));
    for (int i = 0; i < FAnswers.size() && i < Languages; ++i)
        FAnswers.at(i)->setEnabled(has(i));
    int first = 0;
    while (first < Languages && !has(first))
        ++first;
    if (first == Languages)
        return notes;
    const int language = FBoard->Kieli();
    if (!has(language) && language >= 0 && language < Languages) {
        FBoard->SetKieli(first);
        if (first < FShown.size())
            FShown.at(first)->setChecked(true);
        notes << QStringLiteral("Sanalistassa ”%1” ei ole %2 sanoja, joten peli näyttää sen %3 sanat.")
                     .arg(fileName(FFile), QString::fromUtf8(LanguageWords[language]),
                          QString::fromUtf8(LanguageShown[first]));
    }
    const int answer = FBoard->answerLanguage();
    if (answer >= 0 && !has(answer)) {
        // For this list only: the player's choice stays in the settings for the next one.
        FBoard->setAnswerLanguage(-1);
        if (FSameAsShown)
            FSameAsShown->setChecked(true);
        notes << QStringLiteral("Sanalistassa ei ole %1 sanoja, joten vastaat samalla kielellä, "
                                "jolla sana näkyy palikassa.")
                     .arg(QString::fromUtf8(LanguageWords[answer]));
    }
    return notes;
}

void WordLists::useBuiltIn()
{
    // The game's own words chosen while a list is read: that list is not wanted any more.
    retireReading();
    if (FFile.isEmpty()) {
        showChoice();
        // At start the board waited for the list: it plays its own words now.
        if (FWaiting)
            settle(false);
        return;
    }
    const QString why = FBoard->switchTable(FBuiltInDb, FBuiltInTable, false);
    if (!why.isEmpty()) {
        showChoice();
        tell(true, QStringLiteral("Pelin omia sanoja ei voi avata.\n%1\n%2")
                       .arg(why, QString::fromUtf8(StillOld)));
        return;
    }
    emit switched();
    FBoard->setSkipsEmpty(false);
    for (QAction *item : FShown + FAnswers)
        item->setEnabled(true);
    FFile.clear();
    FContentHash.clear();
    QSettings().remove(QLatin1String(SettingsKey));
    showChoice();
    settle(true);
    sayIfEmpty();
}

void WordLists::showChoice()
{
    FBuiltIn->setChecked(FFile.isEmpty());
    FListName->setVisible(!FFile.isEmpty());
    // A file name is shown as it is, "&" included.
    FListName->setText(QString(fileName(FFile)).replace(QLatin1Char('&'), QLatin1String("&&")));
}
