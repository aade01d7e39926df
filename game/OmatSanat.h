#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;
class TKLauta;

// The word list the board plays: the game's own or one the player brought. Reads a list
// through the import, makes sure the board can play it, switches the board to it and
// remembers the choice; every box it shows is Finnish.
class OmatSanat : public QObject
{
    Q_OBJECT
public:
    // How a list came: chosen in the game (remembered, its report shown), named on the
    // command line (for this run, report shown), or remembered from an earlier run.
    enum How { Chosen, ForThisRun, Remembered };

    // Takes the board's names as they are now for the game's own words. BUILTIN is ticked
    // while they play; LISTNAME shows the player's list by its file name.
    OmatSanat(TKLauta *board, QAction *builtIn, QAction *listName, QObject *parent);

    // The file dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent, const QString &folder)> askFile;
    QString chooseFile(QWidget *parent) const;

    // Before the board first opens its table: FILE for this run, else the remembered list.
    void atStart(const QString &commandLineFile);
    // After the first opening: one box when the word table holds no words.
    void sayIfEmpty() const;
    // Switches the board to FILE; false, after a box saying why, when it cannot be played,
    // and the board keeps the list it had.
    bool open(const QString &file, How how = Chosen);
    // Back to the game's own words; false when they play already or cannot be opened.
    bool useBuiltIn();

    // The player's list as the player named it; empty while the game's own words play.
    QString file() const { return FFile; }

    // Where imported lists are kept as word databases.
    static QString dataDir();
    static const char *const SettingsKey;

private:
    QString switchTo(const QString &dbName, const QString &table, bool needWords);
    void showChoice();

    TKLauta *FBoard;
    QAction *FBuiltIn;
    QAction *FListName;
    QString FBuiltInDb;
    QString FBuiltInTable;
    QString FFile;
};
