#pragma once

#include "GameRecord.h"
#include "ResultsStore.h"
#include "ResultsWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TKLauta;
class TKPalikka;
class GameRecorder;
class GamePause;

// What the game window tells about its games, and what it shows of them: the results
// store, the recorder fed by hits, misses and ends, the Results window and the drill,
// with their two items in the File menu.
class GameResults : public QObject
{
    Q_OBJECT
public:
    // Misses come from BOARD's blocks themselves; FILEMENU gets the two items, WINDOW
    // their shortcuts, and its closing ends the game in play. LEVELS are the level items:
    // the ticked one names the level.
    GameResults(TKLauta *board, QMenu *fileMenu, const QList<QAction *> &levels, QWidget *window,
             const QString &folder);
    ~GameResults() override;

    // The player's list ("" for the game's own words), and opening a list.
    std::function<QString()> listFile;
    // The list's content hash as its import made it; unset or "" and the list is hashed
    // off the window's thread.
    std::function<QString()> listFingerprint;
    std::function<void(const QString &file)> openList;
    // True while the game in play is a dictation: its results stand apart.
    std::function<bool()> dictation;

    // The game's time stands while PAUSE holds; the boxes here hold it while open.
    void setPause(GamePause *pause);
    // At the program's end: how long the last games may wait for another game's lock.
    static constexpr int ExitWaitMs = 2000;

    void hit(TKPalikka *block, int chars, int score);
    void gameEnded(GameRecord::How how);

    // File › Results… and File › Practise missed words.
    void showWindow();
    void practise();

    ResultsStore &store() { return FStore; }
    GameRecorder *recorder() const { return FRecorder; }
    ResultsWindow *resultsWindow() const { return FResultsWindow; }
    QAction *resultsAction() const { return FResults; }
    QAction *practiseAction() const { return FPractise; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterRecording();
    QString level() const;
    // The list in play's name and fingerprint, hashed only when its import gave none.
    std::pair<QString, QString> listKey();
    void sayNotice();
    // "Varoitus" for a CAUTION, else "Tiedoksi".
    void showBox(bool caution, const QString &text);
    void afterFingerprint();

    TKLauta *FBoard;
    QWidget *FWindow;
    QList<QAction *> FLevels;
    QString FFolder;
    ResultsStore FStore;
    GameRecorder *FRecorder;
    QPointer<ResultsWindow> FResultsWindow;
    QPointer<GamePause> FPause;
    bool FDrillWaits = false;
    QAction *FResults;
    QAction *FPractise;
};
