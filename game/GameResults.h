#pragma once

#include "GameRecord.h"
#include "ResultsWindow.h"
#include "ResultsStore.h"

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
    std::function<void(const QString &file)> openList;
    // True while the game in play is a dictation: its results stand apart.
    std::function<bool()> dictation;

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
    void sayNotice();

    TKLauta *FBoard;
    QWidget *FWindow;
    QList<QAction *> FLevels;
    QString FFolder;
    ResultsStore FStore;
    GameRecorder *FRecorder;
    QPointer<ResultsWindow> FResultsWindow;
    QAction *FResults;
    QAction *FPractise;
};
