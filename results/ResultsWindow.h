#pragma once

#include <QWidget>

#include <functional>

class ProgressChart;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class ResultsHeading;
class ResultsStore;

// The Results window "Tulokset": the best games of the list and level in play, the
// progress of that list, the most-missed words, and every game saved as CSV. Not modal:
// the game goes on beside it, and it refreshes when a game ends or the list or level
// in play changes.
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

        bool operator==(const Selection &o) const
        {
            return listName == o.listName && fingerprint == o.fingerprint && level == o.level
                   && dictation == o.dictation;
        }
        bool operator!=(const Selection &o) const { return !(*this == o); }
    };

    static constexpr int BestCount = 10;
    static constexpr int MissedCount = 30;
    // Where the window's frame origin and client size are kept between runs.
    static const char *const GeometryKey;

    ResultsWindow(ResultsStore *store, std::function<Selection()> selection, QWidget *parent = nullptr);
    ~ResultsWindow() override;

    void refresh();
    // Refreshes when the list or level in play is no longer the one shown.
    void follow();
    // Why results cannot be saved; empty hides the line.
    void setProblem(const QString &problem);

    // Shows the window where it was last time, or else beside GAME, clear of GAME's
    // menu bar and of KEEPCLEAR (its board), always inside the screen's free area.
    void showBeside(QWidget *game, QWidget *keepClear);
    // Where a window of size WANTED (at least MINIMUM) goes in AREA beside ANCHOR: beside
    // it whole, or else shrunk into the widest strip beside it or beside KEEPCLEAR.
    static QRect placeBeside(const QRect &anchor, const QRect &keepClear, QSize wanted, QSize minimum,
                             const QRect &area);

    // A game's date and time as the player reads it, in the Finnish form whatever the locale.
    static QString dateText(const QDateTime &when);

    // The save dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent)> askFile;
    void saveCsv();

    QTabWidget *tabs() const { return FTabs; }
    QTableWidget *bestTable() const { return FBest; }
    QTableWidget *missedTable() const { return FMissed; }
    ProgressChart *chart() const { return FChart; }
    QLabel *problemLabel() const { return FProblem; }
    QLabel *headingLabel() const;
    QPushButton *csvButton() const { return FCsv; }
    QPushButton *closeButton() const { return FClose; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void loadPage(int index);
    void keepGeometry() const;
    void fitInto(const QRect &area);

    ResultsStore *FStore;
    std::function<Selection()> FSelection;
    Selection FShown;
    QLabel *FProblem;
    ResultsHeading *FHeading;
    QTabWidget *FTabs;
    QTableWidget *FBest;
    ProgressChart *FChart;
    QTableWidget *FMissed;
    QPushButton *FCsv;
    QPushButton *FClose;
    bool FStale = true;
    bool FPlaced = false;
};
