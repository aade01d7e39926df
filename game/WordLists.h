#pragma once

#include "DataFolder.h"
#include "WordImport.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class GamePause;
class ImportJob;
class QAction;
class QProgressBar;
class QProgressDialog;
class QWidget;
class TKLauta;

// The word list the board plays: the game's own or one the player brought. Reads a list
// through the import on a thread of its own while the game goes on, makes sure the board
// can play it, switches the board to it and remembers the choice; every box it shows is
// Finnish. The list asked for last is the one that plays: one asked for while another is
// read cancels that one. Closing the window cancels a list being read and waits for it.
class WordLists : public QObject
{
    Q_OBJECT
public:
    // How a list came: chosen in the game (remembered, its report shown), named on the
    // command line (for this run, report shown), or remembered from an earlier run.
    enum How { Chosen, ForThisRun, Remembered };

    // Takes the board's names as they are now for the game's own words. BUILTIN is ticked
    // while they play; LISTNAME shows the player's list by its file name.
    // PARENT is the game window.
    WordLists(TKLauta *board, QAction *builtIn, QAction *listName, QWidget *parent);
    ~WordLists() override;

    // The boxes about a list hold this pause while open.
    void setPause(GamePause *pause);

    // The items of Options › Language and Options › Answer language, each in the order
    // Finnish, Swedish, English: a language the list has no words in is greyed out.
    void setLanguageItems(const QList<QAction *> &shown, const QList<QAction *> &answers,
                          QAction *sameAsShown);

    // The file dialog; tests answer in its place. Gives "" when the player cancels.
    std::function<QString(QWidget *parent, const QString &folder)> askFile;
    QString chooseFile(QWidget *parent) const;

    // Before the board first opens its table: FILE for this run, else the remembered list.
    // True when there is one: it opens through openAtStart() once the window shows, and
    // the board waits for it until the first list asked for is done with.
    bool atStart(const QString &commandLineFile);
    bool waiting() const { return FWaiting; }
    // Opens the list atStart() found. A remembered list whose file has gone plays from
    // the game's copy at once; any other is read as open() reads it.
    void openAtStart();
    // After the first opening: one box when the word table holds no words.
    void sayIfEmpty() const;
    // Starts reading FILE and returns; done() tells how it went, and a box says why when
    // it cannot be played (the board keeps the list it had). A list cancelled in the
    // progress box is dropped without a box.
    void open(const QString &file, How how = Chosen);
    // Back to the game's own words, at once; cancels a list being read.
    void useBuiltIn();
    // True while a list is being read.
    bool busy() const { return FJob != nullptr; }

    // The player's list as the player named it; empty while the game's own words play.
    QString file() const { return FFile; }
    // The hash of the list's bytes as its import read them; empty when not known.
    QString contentHash() const { return FContentHash; }

    // Where imported lists are kept as word databases.
    static QString dataDir();
    static const char *const SettingsKey;

signals:
    // A list is about to be read; the window is on show by then.
    void importStarting();
    // The board has just switched to another word table: the game in play ends here,
    // before anything else runs, so that it holds no word of the new list.
    void switched();
    // A list asked for is done with: SWITCHED when the board plays it now. FIRST when the
    // board waited for it at start, and plays nothing yet unless SWITCHED. The new game
    // starts here; a box about the list comes only after.
    void done(bool switched, bool first);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One reading: the list as the player named it, and how it came.
    struct Request
    {
        QString path;
        How how = Chosen;
        // The game's copy would not open: read again, once, from the list.
        bool again = false;
    };

    void startReading(const Request &request);
    void importFinished(ImportJob *job);
    void retireReading();
    void stopReading();
    void showProgress();
    void closeProgress();
    void showProgressValue();
    void opened(const Request &request, const WordImport::GameList &list, bool spare);
    void refused(const Request &request, const QString &why);
    bool openCopy(const QString &path);
    bool settle(bool switched);
    void tell(bool caution, const QString &text, const QString &details = QString());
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
    QString FContentHash;
    DataFolder FFolder;
    // The spare folder is asked for on the import's thread.
    QMutex FFolderLock;
    QPointer<GamePause> FPause;
    QWidget *FWindow;
    ImportJob *FJob = nullptr;
    Request FRequest;
    bool FCancelAsked = false;
    QPointer<QProgressDialog> FProgress;
    QProgressBar *FProgressBar = nullptr;
    QTimer FProgressTick;
    bool FWaiting = false;
    QString FStartFile;
    How FStartHow = Remembered;
};
