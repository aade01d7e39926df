#include "WordLists.h"

#include "Dialogs.h"
#include "ImportJob.h"
#include "KLauta.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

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
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Avaa sanalista"), folder,
                                        filters.join(QLatin1String(";;")));
}

} // namespace

const char *const WordLists::SettingsKey = "words/list";

WordLists::WordLists(TKLauta *board, QAction *builtIn, QAction *listName, QObject *parent)
    : QObject(parent), askFile(defaultAskFile), FBoard(board), FBuiltIn(builtIn),
      FListName(listName), FBuiltInDb(board->DbName()), FBuiltInTable(board->TableName()),
      FFolder(dataDir())
{
    // Nothing reads the folder yet: what an earlier run left behind can go now.
    FFolder.removeLeftovers();
    FFolder.prune();
    showChoice();
}

WordLists::~WordLists() = default;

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

bool WordLists::openAtStart()
{
    if (!FWaiting)
        return false;
    const auto done = qScopeGuard([this] { FWaiting = false; });
    const QString path = QFileInfo(FStartFile).absoluteFilePath();
    if (FStartHow == ForThisRun)
        return open(path, ForThisRun);

    // A list whose file has gone still plays from its copy; only with both gone is it
    // forgotten, and said so once.
    QString readFrom = path;
    if (!QFileInfo::exists(path))
        readFrom = FFolder.copyOf(path);
    QString why;
    const Outcome outcome = readFrom.isEmpty() || !QFileInfo::exists(readFrom)
        ? Refused
        : openList(path, readFrom, Remembered, why);
    if (outcome != Refused)
        return outcome == Opened;
    if (readFrom != path) {
        QSettings().remove(QLatin1String(SettingsKey));
        if (!readFrom.isEmpty())
            QFile::remove(readFrom);
        ShowCaution(QStringLiteral("Edellisellä kerralla avattua sanalistaa ei enää löydy:\n%1\n%2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(OwnWords)));
    } else {
        // The list is still there: it stays remembered, and plays again once it can.
        ShowCaution(QStringLiteral("Sanalistaa ”%1” ei voi käyttää.\n%2\n%3")
                        .arg(fileName(path), why, QString::fromUtf8(OwnWords)));
    }
    return false;
}

void WordLists::sayIfEmpty() const
{
    if (!FBoard->tableEmpty())
        return;
    const QString name = FFile.isEmpty() ? FBoard->DbName() : fileName(FFile);
    ShowCaution(QStringLiteral("Sanatiedostossa ”%1” ei ole yhtään sanaa, joten palikat jäävät tyhjiksi.\n%2")
                    .arg(name, QString::fromUtf8(OpenHint)));
}

bool WordLists::open(const QString &file, How how)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    QString why;
    const Outcome outcome = openList(path, path, how, why);
    if (outcome == Refused) {
        ShowCaution(QStringLiteral("Sanalistaa ”%1” ei voi käyttää.\n%2\n%3")
                        .arg(fileName(path), why,
                             QString::fromUtf8(how == Chosen ? StillOld : OwnWords)));
    }
    return outcome == Opened;
}

// PATH is the list as the player named it, READFROM the file read: the list itself or,
// when the list has gone, the copy made of it.
WordLists::Outcome WordLists::openList(const QString &path, const QString &readFrom, How how, QString &why)
{
    // One list at a time: a second one asked for while the first is read waits its turn
    // with the player, who can ask again.
    if (FJob)
        return Cancelled;
    WordImport::GameList list;
    bool spare = false;
    if (!importList(readFrom, list, spare))
        return Cancelled;
    why = list.database.isEmpty() ? sentence(list.report.error)
                                  : FBoard->switchTable(list.database, list.table, true);
    // The game's own copy that will not open is the copy's fault, never the list's: made
    // again from the list.
    if (!list.database.isEmpty() && !why.isEmpty() && list.database != readFrom) {
        QFile::remove(list.database);
        if (!importList(readFrom, list, spare))
            return Cancelled;
        why = list.database.isEmpty() ? sentence(list.report.error)
                                      : FBoard->switchTable(list.database, list.table, true);
    }
    if (list.database.isEmpty() && why.isEmpty())
        why = sentence(QStringLiteral("siinä ei ole pelattavia sanoja"));
    if (!why.isEmpty())
        return Refused;

    FBoard->setSkipsEmpty(true);
    FFile = path;
    if (spare) {
        // Another run could not find the copy: the list is read anew then, if chosen again.
        if (how == Chosen)
            QSettings().remove(QLatin1String(SettingsKey));
    } else {
        if (how == Chosen)
            QSettings().setValue(QLatin1String(SettingsKey), path);
        FFolder.opened(path, list.database);
    }
    showChoice();

    QStringList notes = useLanguages(list.report.languages);
    if (spare && how == Chosen)
        notes << QStringLiteral("Sanalistasta ei voi tehdä kopiota kansioon %1, joten peli ei muista "
                                "listaa seuraavalla kerralla.")
                     .arg(QDir::toNativeSeparators(FFolder.path()));
    // A list seen before says nothing at start: its report came when it was opened.
    const bool report = how != Remembered && list.report.leftOutCount() > 0;
    if (report)
        notes << list.report.summary();
    if (report)
        ShowNotice(notes.join(QLatin1Char('\n')), list.report.text());
    else if (!notes.isEmpty())
        ShowNotice(notes.join(QLatin1Char('\n')));
    return Opened;
}

// Reads READFROM on the import's thread while the window goes on; a progress box with
// Cancel shows once it takes a while. False when the player cancelled.
bool WordLists::importList(const QString &readFrom, WordImport::GameList &list, bool &spare)
{
    ImportJob job(readFrom, FFolder.path(), [this] { return FFolder.spareDir(); });
    FJob = &job;
    const auto free = qScopeGuard([this] { FJob = nullptr; });
    auto *window = qobject_cast<QWidget *>(parent());
    QProgressDialog progress(QString::fromUtf8("Luetaan sanalistaa…"), QStringLiteral("Peru"), 0, 1000,
                             window ? window->window() : nullptr);
    progress.setWindowTitle(QStringLiteral("Sanalista"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(ProgressDelay);
    progress.setValue(0);
    connect(&progress, &QProgressDialog::canceled, &job, &ImportJob::cancel);

    QEventLoop loop;
    connect(&job, &ImportJob::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(ProgressInterval);
    connect(&tick, &QTimer::timeout, &progress, [&progress, &job] {
        if (!progress.wasCanceled())
            progress.setValue(qMin(job.permille(), 999));
    });
    emit importStarting();
    job.start();
    tick.start();
    loop.exec();
    tick.stop();
    // The loop also ends when the program does: the job then stops where it is.
    if (job.isRunning() || progress.wasCanceled() || job.result().report.cancelled)
        return false;
    list = job.result();
    spare = job.inSpareDir();
    return true;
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

bool WordLists::useBuiltIn()
{
    if (FFile.isEmpty() || FJob) {
        showChoice();
        return false;
    }
    const QString why = FBoard->switchTable(FBuiltInDb, FBuiltInTable, false);
    if (!why.isEmpty()) {
        showChoice();
        ShowCaution(QStringLiteral("Pelin omia sanoja ei voi avata.\n%1\n%2")
                        .arg(why, QString::fromUtf8(StillOld)));
        return false;
    }
    FBoard->setSkipsEmpty(false);
    for (QAction *item : FShown + FAnswers)
        item->setEnabled(true);
    FFile.clear();
    QSettings().remove(QLatin1String(SettingsKey));
    showChoice();
    sayIfEmpty();
    return true;
}

void WordLists::showChoice()
{
    FBuiltIn->setChecked(FFile.isEmpty());
    FListName->setVisible(!FFile.isEmpty());
    // A file name is shown as it is, "&" included.
    FListName->setText(QString(fileName(FFile)).replace(QLatin1Char('&'), QLatin1String("&&")));
}
