#pragma once

#include <QWidget>

#include <functional>

class ProgressChart;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class ResultsStore;

// The Results window "Tulokset": the best games of the list and level in play, the
// progress of that list, the most-missed words, and every game saved as CSV. Not modal:
// the game goes on beside it, and it refreshes when a game ends.
class ResultsWindow : public QWidget
{
    Q_OBJECT
public:
    // What is in play now: the list's name and fingerprint (empty for the game's own
    // words) and the level.
    struct Selection
    {
        QString listName;
        QString fingerprint;
        QString level;
        bool dictation = false; // games in dictation are shown apart
    };

    static constexpr int BestCount = 10;
    static constexpr int MissedCount = 30;

    ResultsWindow(ResultsStore *store, std::function<Selection()> selection, QWidget *parent = nullptr);

    void refresh();
    // Why results cannot be saved; empty hides the line.
    void setProblem(const QString &problem);

    // The save dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent)> askFile;
    void saveCsv();

    QTabWidget *tabs() const { return FTabs; }
    QTableWidget *bestTable() const { return FBest; }
    QTableWidget *missedTable() const { return FMissed; }
    ProgressChart *chart() const { return FChart; }
    QLabel *problemLabel() const { return FProblem; }
    QPushButton *csvButton() const { return FCsv; }

private:
    void loadPage(int index);

    ResultsStore *FStore;
    std::function<Selection()> FSelection;
    QLabel *FProblem;
    QLabel *FHeading;
    QTabWidget *FTabs;
    QTableWidget *FBest;
    ProgressChart *FChart;
    QTableWidget *FMissed;
    QPushButton *FCsv;
    bool FStale = true;
};
