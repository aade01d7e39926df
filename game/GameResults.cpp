#include "GameResults.h"

#include "Dialogs.h"
#include "Drill.h"
#include "GamePause.h"
#include "GameRecorder.h"
#include "Guard.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "ResultsWindow.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QMenu>

GameResults::GameResults(TKLauta *board, QMenu *fileMenu, const QList<QAction *> &levels, QWidget *window,
                   const QString &folder)
    : QObject(window), FBoard(board), FWindow(window), FLevels(levels), FFolder(folder), FStore(folder)
{
    FRecorder = new GameRecorder(&FStore, this);
    FRecorder->setup = [this] {
        return GameRecorder::Setup{level(), listFile ? listFile() : QString(),
                                   listFingerprint ? listFingerprint() : QString(), dictation && dictation()};
    };
    connect(FRecorder, &GameRecorder::recorded, this, [this] { guarded([this] { afterRecording(); }); });
    connect(FRecorder, &GameRecorder::fingerprintKnown, this, [this] { guarded([this] { afterFingerprint(); }); });
    for (TKPalikka *block : board->findChildren<TKPalikka *>(Qt::FindDirectChildrenOnly)) {
        connect(block, &TKPalikka::missed, this, [this, block] {
            FRecorder->miss(block->row(), FBoard->Kieli(), FBoard->answerLanguage());
        });
    }

    FResults = new QAction(QStringLiteral("&Results…"), this);
    FResults->setObjectName(QStringLiteral("Results1"));
    FResults->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    FPractise = new QAction(QStringLiteral("Practise &missed words"), this);
    FPractise->setObjectName(QStringLiteral("Practise1"));
    // The drill beside the other lists, the results beside the high-score notice.
    const QList<QAction *> items = fileMenu->actions();
    int separator = 0;
    while (separator < items.size() && !items.at(separator)->isSeparator())
        ++separator;
    fileMenu->insertAction(items.value(separator), FPractise);
    fileMenu->insertAction(items.value(separator + 1), FResults);
    window->addAction(FResults);
    connect(FResults, &QAction::triggered, this, &GameResults::showWindow);
    connect(FPractise, &QAction::triggered, this, &GameResults::practise);
    // Exit, the close box and Alt+F4 all close the window.
    window->installEventFilter(this);
    // The file is opened, and made, at its first use.
}

GameResults::~GameResults()
{
    delete FResultsWindow;
}

QString GameResults::level() const
{
    for (const QAction *a : FLevels) {
        if (a->isChecked())
            return a->text().remove(QLatin1Char('&'));
    }
    return QString();
}

void GameResults::hit(TKPalikka *block, int chars, int score)
{
    FRecorder->hit(block->row(), FBoard->Kieli(), FBoard->answerLanguage(), chars, score);
}

void GameResults::gameEnded(GameRecord::How how)
{
    FRecorder->gameEnded(how);
    // The window follows the list and level now in play, also after a game not kept.
    if (FResultsWindow && FResultsWindow->isVisible())
        FResultsWindow->follow();
}

bool GameResults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::Close) {
        FRecorder->gameEnded(GameRecord::Exit);
        FRecorder->flush(ExitWaitMs);
    }
    return QObject::eventFilter(watched, event);
}

void GameResults::afterRecording()
{
    if (FResultsWindow && FResultsWindow->isVisible())
        FResultsWindow->refresh();
    sayNotice();
}

void GameResults::afterFingerprint()
{
    if (FResultsWindow && FResultsWindow->isVisible())
        FResultsWindow->refresh();
    if (FDrillWaits && !FRecorder->hashing())
        practise();
}

void GameResults::setPause(GamePause *pause)
{
    FPause = pause;
    connect(pause, &GamePause::heldChanged, FRecorder, &GameRecorder::setHeld);
    FRecorder->setHeld(pause->holds());
}

void GameResults::showBox(bool caution, const QString &text)
{
    // The game waits while the player reads.
    const GamePause::Hold hold(FPause);
    if (caution)
        ShowCaution(text);
    else
        ShowNotice(text);
}

std::pair<QString, QString> GameResults::listKey()
{
    const QString file = listFile ? listFile() : QString();
    return FRecorder->listKey(file, listFingerprint && !file.isEmpty() ? listFingerprint() : QString());
}

void GameResults::sayNotice()
{
    const QString notice = FStore.takeNotice();
    if (!notice.isEmpty())
        showBox(true, notice);
}

void GameResults::showWindow()
{
    if (!FResultsWindow) {
        FResultsWindow = new ResultsWindow(&FStore, [this] {
            const auto [name, fingerprint] = listKey();
            return ResultsWindow::Selection{name, fingerprint, level(), dictation && dictation()};
        });
        FResultsWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    if (!FStore.isOpen())
        FStore.open();
    sayNotice();
    FResultsWindow->refresh();
    FResultsWindow->showBeside(FWindow, FBoard);
}

void GameResults::practise()
{
    // A drill in play keeps the fingerprint of the words it had when it is written anew:
    // it is written once they are hashed.
    const QString drill = QDir(FFolder).filePath(QString::fromLatin1(Drill::ListName));
    if (listFile && listFile() == drill)
        listKey();
    FDrillWaits = FRecorder->hashing();
    if (FDrillWaits)
        return;
    QString why;
    const QString file = Drill::write(FStore, FFolder, &why);
    sayNotice();
    if (file.isEmpty()) {
        showBox(false, why);
        return;
    }
    if (openList)
        openList(file);
}
