#pragma once

#include "DataFolder.h"
#include "WordImport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ImportJob;
class QAction;
class QWidget;
class TKLauta;

// The word list the board plays: the game's own or one the player brought. Reads a list
// through the import on a thread of its own, makes sure the board can play it, switches
// the board to it and remembers the choice; every box it shows is Finnish.
class WordLists : public QObject
{
    Q_OBJECT
public:
    // How a list came: chosen in the game (remembered, its report shown), named on the
    // command line (for this run, report shown), or remembered from an earlier run.
    enum How { Chosen, ForThisRun, Remembered };

    // Takes the board's names as they are now for the game's own words. BUILTIN is ticked
    // while they play; LISTNAME shows the player's list by its file name.
    WordLists(TKLauta *board, QAction *builtIn, QAction *listName, QObject *parent);
    ~WordLists() override;

    // The items of Options › Language and Options › Answer language, each in the order
    // Finnish, Swedish, English: a language the list has no words in is greyed out.
    void setLanguageItems(const QList<QAction *> &shown, const QList<QAction *> &answers,
                          QAction *sameAsShown);

    // The file dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent, const QString &folder)> askFile;
    QString chooseFile(QWidget *parent) const;

    // Before the board first opens its table: FILE for this run, else the remembered list.
    // True when there is one: it opens through openAtStart() once the window shows, and
    // the board waits for it until then.
    bool atStart(const QString &commandLineFile);
    bool waiting() const { return FWaiting; }
    // Opens the list atStart() found; false when the game's own words are to play.
    bool openAtStart();
    // After the first opening: one box when the word table holds no words.
    void sayIfEmpty() const;
    // Switches the board to FILE; false, after a box saying why, when it cannot be played,
    // and the board keeps the list it had. A list read is cancelled without a box.
    bool open(const QString &file, How how = Chosen);
    // Back to the game's own words; false when they play already or cannot be opened.
    bool useBuiltIn();
    // True while a list is being read.
    bool busy() const { return FJob != nullptr; }

    // The player's list as the player named it; empty while the game's own words play.
    QString file() const { return FFile; }

    // Where imported lists are kept as word databases.
    static QString dataDir();
    static const char *const SettingsKey;

signals:
    // A list is about to be read; the window is on show by then.
    void importStarting();

private:
    enum Outcome { Opened, Cancelled, Refused };
    Outcome openList(const QString &path, const QString &readFrom, How how, QString &why);
    bool importList(const QString &readFrom, WordImport::GameList &list, bool &spare);
    QStringList useLanguages(unsigned languages);
    void showChoice();

    TKLauta *FBoard;
    QAction *FBuiltIn;
    QAction *FListName;
    QList<QAction *> FShown;
    QList<QAction *> FAnswers;
    QAction *FSameAsShown = nullptr;
    QString FBuiltInDb;
    QString FBuiltInTable;
    QString FFile;
    DataFolder FFolder;
    ImportJob *FJob = nullptr;
    bool FWaiting = false;
    QString FStartFile;
    How FStartHow = Remembered;
};
