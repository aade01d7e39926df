/*
 * Connects result recording to the game. The board's blocks report misses, the game reports hits
 * and game ends, and the main window's close ends the game in progress. TulosKirjuri gathers each
 * game and writes it into the TulosKanta store FKanta, which is opened at its first use. The
 * constructor adds the Results and drill actions to the file menu. The TulosIkkuna window is
 * created at the first showWindow and refreshed after each recording while it is visible. A notice
 * about a moved-aside results file is shown after any step that may open the store.
 */
#include "Tulokset.h"

#include "Dialogs.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "Kertaus.h"
#include "TulosIkkuna.h"
#include "TulosKirjuri.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QMenu>

Tulokset::Tulokset(TKLauta *board, QMenu *fileMenu, const QList<QAction *> &levels, QWidget *window,
                   const QString &folder)
    : QObject(window), FBoard(board), FWindow(window), FLevels(levels), FFolder(folder), FKanta(folder)
{
    FKirjuri = new TulosKirjuri(&FKanta, this);
    // Asked at a game's first hit or miss, so the game is filed under the level and list in play
    // when it began.
    FKirjuri->asetelma = [this] {
        return TulosKirjuri::Asetelma{level(), listFile ? listFile() : QString()};
    };
    connect(FKirjuri, &TulosKirjuri::recorded, this, &Tulokset::afterRecording);
    // Only direct children of the board are connected; misses arrive through each block's signal,
    // while hits come through hit().
    for (TKPalikka *block : board->findChildren<TKPalikka *>(Qt::FindDirectChildrenOnly)) {
        connect(block, &TKPalikka::Hutiin, this, [this, block] {
            FKirjuri->miss(block->Rivi(), FBoard->Kieli(), FBoard->VastausKieli());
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
    // Finds the first separator. For menu items A, B, separator, C, the drill goes after B and
    // Results before C. Without a separator, value() returns null for both positions and
    // insertAction appends both actions.
    while (separator < items.size() && !items.at(separator)->isSeparator())
        ++separator;
    fileMenu->insertAction(items.value(separator), FPractise);
    fileMenu->insertAction(items.value(separator + 1), FResults);
    // Added to the main window as well, so that Ctrl+R works while the menu is closed.
    window->addAction(FResults);
    connect(FResults, &QAction::triggered, this, &Tulokset::showWindow);
    connect(FPractise, &QAction::triggered, this, &Tulokset::practise);
    // Exit, the close box and Alt+F4 all close the window.
    window->installEventFilter(this);
    // The file is opened, and made, at its first use.
}

Tulokset::~Tulokset()
{
    // The window is created without a parent, so this object deletes it.
    delete FIkkuna;
}

QString Tulokset::level() const
{
    for (const QAction *a : FLevels) {
        // The checked level action's text without its mnemonic ampersand; empty when no level is
        // checked.
        if (a->isChecked())
            return a->text().remove(QLatin1Char('&'));
    }
    return QString();
}

void Tulokset::hit(TKPalikka *block, int chars, int score)
{
    FKirjuri->hit(block->Rivi(), FBoard->Kieli(), FBoard->VastausKieli(), chars, score);
}

void Tulokset::gameEnded(PeliTulos::How how)
{
    FKirjuri->gameEnded(how);
}

bool Tulokset::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on, so the game is recorded and the window still closes.
    if (watched == FWindow && event->type() == QEvent::Close)
        FKirjuri->gameEnded(PeliTulos::Exit);
    return QObject::eventFilter(watched, event);
}

void Tulokset::afterRecording()
{
    // A hidden window is not refreshed here; showWindow refreshes it anyway.
    if (FIkkuna && FIkkuna->isVisible())
        FIkkuna->refresh();
    sayNotice();
}

void Tulokset::sayNotice()
{
    const QString notice = FKanta.takeNotice();
    if (!notice.isEmpty())
        ShowInformation(notice);
}

void Tulokset::showWindow()
{
    if (!FIkkuna) {
        // The callback is asked at each refresh, so the window follows the list and level in play
        // at that moment.
        FIkkuna = new TulosIkkuna(&FKanta, [this] {
            const auto [name, fingerprint] = FKirjuri->listKey(listFile ? listFile() : QString());
            return TulosIkkuna::Valinta{name, fingerprint, level()};
        });
        // Closing the results window must not end the application.
        FIkkuna->setAttribute(Qt::WA_QuitOnClose, false);
    }
    // Opening the store here may move a damaged file aside, so the notice is read afterwards.
    if (!FKanta.isOpen())
        FKanta.open();
    sayNotice();
    FIkkuna->refresh();
    FIkkuna->show();
    FIkkuna->raise();
    FIkkuna->activateWindow();
}

void Tulokset::practise()
{
    // A drill in play keeps the fingerprint of the words it had when it is written anew.
    FKirjuri->listKey(QDir(FFolder).filePath(QString::fromLatin1(Kertaus::ListName)));
    QString why;
    const QString file = Kertaus::write(FKanta, FFolder, &why);
    // Writing the drill may open the store, which can produce a notice.
    sayNotice();
    // An empty file name means no drill was written; why holds the sentence to show.
    if (file.isEmpty()) {
        ShowInformation(why);
        return;
    }
    if (openList)
        openList(file);
}
