/*
 * Switches the board between the game's own word table and a list the player imports, and checks
 * each list on a trial table before the board gives up the one it plays. open() runs the file
 * through WordImport and hands the result to switchTo(). Only when that succeeds does it record
 * FFile, store the path in QSettings for a list chosen in the game, and refresh the menu items
 * through showChoice(). atStart() picks the command-line file or the remembered one before the
 * board's first opening. useBuiltIn() returns to the names the constructor took from the board,
 * and every refusal ends in a Finnish warning box.
 */
#include "OmatSanat.h"

#include "Dialogs.h"
#include "KLauta.h"
#include "KelmosError.h"
#include "Table.h"
#include "TableBinding.h"
#include "TableError.h"
#include "WordImport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The board reads the words at positions 0, 1 and 2: Finnish, Swedish, English.
constexpr int WordColumns = 3;

const char *const StillOld = "Pelissä ovat yhä entiset sanat.";
const char *const OwnWords = "Peli käyttää omia sanojaan.";
const char *const OpenHint = "Voit avata oman sanalistan File-valikosta (Open word list…).";

// Capitalises the first character and adds a closing full stop unless one is there, so "tiedosto
// on vioittunut" becomes "Tiedosto on vioittunut.".
QString sentence(const QString &reason)
{
    // An empty reason stays empty, so that open() can see no reason was given and supply its own.
    if (reason.isEmpty())
        return reason;
    QString text = reason.left(1).toUpper() + reason.mid(1);
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString defaultAskFile(QWidget *parent, const QString &folder)
{
    const QStringList filters = {
        QStringLiteral("Sanalistat (*.tsv *.tab *.csv *.txt *.mdb *.db *.sqlite *.sqlite3)"),
        QStringLiteral("Sarkaimin erotellut sanalistat (*.tsv *.tab *.txt)"),
        QStringLiteral("Pilkuin tai puolipistein erotellut sanalistat (*.csv *.txt)"),
        QStringLiteral("Sanatiedostot, sana rivillään (*.txt)"),
        QStringLiteral("SQLite-sanatietokannat (*.mdb *.db *.sqlite *.sqlite3)"),
        QStringLiteral("Kaikki tiedostot (*)"),
    };
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Avaa sanalista"), folder,
                                        filters.join(QLatin1String(";;")));
}

} // namespace

// open() writes this key for a chosen list; it is removed when the remembered file is missing or
// fails to open, and when the built-in words come back.
const char *const OmatSanat::SettingsKey = "words/list";

// The board's database and table names at this moment are kept as the built-in words, so the board
// must still name its own words when this is made.
OmatSanat::OmatSanat(TKLauta *board, QAction *builtIn, QAction *listName, QObject *parent)
    : QObject(parent), askFile(defaultAskFile), FBoard(board), FBuiltIn(builtIn),
      FListName(listName), FBuiltInDb(board->DbName()), FBuiltInTable(board->TableName())
{
    showChoice();
}

QString OmatSanat::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString OmatSanat::chooseFile(QWidget *parent) const
{
    // The dialog opens in the folder of the list in play, or in the home folder while the built-in
    // words play.
    const QString folder = FFile.isEmpty() ? QDir::homePath() : QFileInfo(FFile).absolutePath();
    return askFile(parent, folder);
}

void OmatSanat::atStart(const QString &commandLineFile)
{
    if (!commandLineFile.isEmpty()) {
        // ForThisRun never writes the settings, so a command-line file does not replace the
        // remembered list.
        open(commandLineFile, ForThisRun);
        return;
    }
    QSettings settings;
    const QString remembered = settings.value(QLatin1String(SettingsKey)).toString();
    if (remembered.isEmpty())
        return;
    // Said once: the choice is forgotten whatever the player does next.
    if (!QFileInfo::exists(remembered)) {
        settings.remove(QLatin1String(SettingsKey));
        ShowWarning(QStringLiteral("Edellisellä kerralla avattua sanalistaa ei enää löydy:\n%1\n%2")
                        .arg(QDir::toNativeSeparators(remembered), QString::fromUtf8(OwnWords)));
        return;
    }
    // A remembered list that exists but cannot be played is forgotten as well, after open() has
    // shown why.
    if (!open(remembered, Remembered))
        settings.remove(QLatin1String(SettingsKey));
}

void OmatSanat::sayIfEmpty() const
{
    if (!FBoard->TauluTyhja())
        return;
    // The name shown is the board's database name while the built-in words play, and otherwise
    // only the file name of the player's list.
    const QString name = FFile.isEmpty() ? FBoard->DbName() : fileName(FFile);
    ShowWarning(QStringLiteral("Sanatiedostossa ”%1” ei ole yhtään sanaa, joten palikat jäävät tyhjiksi.\n%2")
                    .arg(name, QString::fromUtf8(OpenHint)));
}

bool OmatSanat::open(const QString &file, How how)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const WordImport::GameList list = WordImport::prepareForGame(path, dataDir());
    // A failed import gives no database, only its error; otherwise switchTo() tests the table,
    // with needWords set so that an empty one is refused.
    QString why = list.database.isEmpty() ? sentence(list.report.error)
                                          : switchTo(list.database, list.table, true);
    // An import with neither a database nor an error still gets a reason, so that it is never
    // taken for a success.
    if (list.database.isEmpty() && why.isEmpty())
        why = sentence(QStringLiteral("siinä ei ole pelattavia sanoja"));
    if (!why.isEmpty()) {
        ShowWarning(QStringLiteral("Sanalistaa ”%1” ei voi käyttää.\n%2\n%3")
                        .arg(fileName(path), why,
                             QString::fromUtf8(how == Chosen ? StillOld : OwnWords)));
        return false;
    }
    FFile = path;
    if (how == Chosen)
        QSettings().setValue(QLatin1String(SettingsKey), path);
    showChoice();
    // A list seen before says nothing at start: its report came when it was opened.
    if (how != Remembered && list.report.leftOutCount() > 0)
        ShowInformation(list.report.summary(), list.report.text());
    return true;
}

bool OmatSanat::useBuiltIn()
{
    // With no list of the player's in play, the built-in words already play, so only the marks are
    // refreshed.
    if (FFile.isEmpty()) {
        showChoice();
        return false;
    }
    // needWords is false here: the game's own table may be empty and is still switched to, and
    // sayIfEmpty() then warns about it.
    const QString why = switchTo(FBuiltInDb, FBuiltInTable, false);
    if (!why.isEmpty()) {
        showChoice();
        ShowWarning(QStringLiteral("Pelin omia sanoja ei voi avata.\n%1\n%2")
                        .arg(why, QString::fromUtf8(StillOld)));
        return false;
    }
    FFile.clear();
    QSettings().remove(QLatin1String(SettingsKey));
    showChoice();
    sayIfEmpty();
    return true;
}

// Tries the table on a cursor of its own first, so that a list the board cannot play
// never takes the place of one it can. Gives why not, or "" once the board has switched.
QString OmatSanat::switchTo(const QString &dbName, const QString &table, bool needWords)
{
    const TableBinding::Source source = TableBinding::source(dbName, table);
    Table trial;
    trial.setSource(source.file, source.table);
    try {
        trial.setActive(true);
    } catch (const TableError &e) {
        return sentence(e.finnishReason());
    } catch (const KelmosError &) {
        return sentence(QStringLiteral("tiedosto on vioittunut"));
    }
    // With fewer than three fields the board could not read one of its three language positions,
    // so the list is refused while the board still has its old table open.
    if (trial.fieldCount() < WordColumns)
        return QStringLiteral("Sanataulussa on alle kolme saraketta (suomi, ruotsi, englanti).");
    if (needWords && trial.isEmpty())
        return QStringLiteral("Sanataulussa ei ole yhtään sanaa.");
    // The trial cursor is closed before the board opens the same table through its own names.
    trial.setActive(false);

    // The board's table is closed while its database and table names change, and then opened on
    // the new ones.
    FBoard->SetTableActive(false);
    FBoard->SetDbName(dbName);
    FBoard->SetKTableName(table);
    FBoard->SetTableActive(true);
    return QString();
}

void OmatSanat::showChoice()
{
    // BUILTIN is ticked and the list name hidden exactly while FFile is empty.
    FBuiltIn->setChecked(FFile.isEmpty());
    FListName->setVisible(!FFile.isEmpty());
    // A file name is shown as it is, "&" included.
    FListName->setText(QString(fileName(FFile)).replace(QLatin1Char('&'), QLatin1String("&&")));
}
