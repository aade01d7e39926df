#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Qt's own texts in the game's dialogs (the file dialog's buttons and labels, a message
// box's "Show Details...") in Finnish like the rest of the game, whatever the desktop's
// language, from Qt's own catalogue (Debian's qt6-translations-l10n), and Finnish the
// default locale, which names the file types. False when the catalogue is not installed:
// those texts then stay English. Call once the application object exists; the
// application keeps the catalogue.
bool installQtFinnish();

// Qt's own file dialog formats sizes and dates by the system locale, which a program
// cannot set: this shows them the Finnish way in DIALOG's lists whatever the locale. A
// desktop's own dialog is left as it is.
void showFinnishDetails(QFileDialog *dialog);

// QFileDialog::getOpenFileName and getSaveFileName with the details above. FILTER as
// theirs: ";;" between the filters. "" when the player cancels.
QString finnishOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString finnishSaveFileName(QWidget *parent, const QString &caption, const QString &file, const QString &filter);
