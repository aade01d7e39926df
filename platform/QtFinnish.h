#pragma once

// Qt's own texts in the game's dialogs (the file dialog's buttons and labels, a message
// box's "Show Details...") in Finnish like the rest of the game, whatever the desktop's
// language, from Qt's own catalogue (Debian's qt6-translations-l10n). False when the
// catalogue is not installed: those texts then stay English. Call once the application
// object exists; the application keeps the catalogue.
bool installQtFinnish();
