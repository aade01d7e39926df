#pragma once

#include <QWidget>

#include <functional>

class KehitysKaavio;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TulosKanta;

// The Results window "Tulokset": the best games of the list and level in play, the
// progress of that list, the most-missed words, and every game saved as CSV. Not modal:
// the game goes on beside it, and it refreshes when a game ends.
class TulosIkkuna : public QWidget
{
    Q_OBJECT
public:
    // What is in play now: the list's name and fingerprint (empty for the game's own
    // words) and the level.
    struct Valinta
    {
        QString listName;
        QString fingerprint;
        QString level;
    };

    static constexpr int BestCount = 10;
    static constexpr int MissedCount = 30;

    TulosIkkuna(TulosKanta *kanta, std::function<Valinta()> valinta, QWidget *parent = nullptr);

    void refresh();
    // Why results cannot be saved; empty hides the line.
    void setProblem(const QString &problem);

    // The save dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent)> askFile;
    void saveCsv();

    QTabWidget *tabs() const { return FTabs; }
    QTableWidget *bestTable() const { return FBest; }
    QTableWidget *missedTable() const { return FMissed; }
    KehitysKaavio *chart() const { return FChart; }
    QLabel *problemLabel() const { return FProblem; }
    QPushButton *csvButton() const { return FCsv; }

private:
    void loadPage(int index);

    TulosKanta *FKanta;
    std::function<Valinta()> FValinta;
    QLabel *FProblem;
    QLabel *FHeading;
    QTabWidget *FTabs;
    QTableWidget *FBest;
    KehitysKaavio *FChart;
    QTableWidget *FMissed;
    QPushButton *FCsv;
    bool FStale = true;
};
