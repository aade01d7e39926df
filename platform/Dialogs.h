#pragma once

#include <QString>

// Modal message boxes with the one button "OK", centred on the screen. Timers keep
// ticking behind them, since each runs a nested event loop.
void ShowWarning(const QString &text);
void ShowInformation(const QString &text);
// The application's error box: an error that left an event handler.
void ShowErrorBox(const QString &text);
// An information box with the whole story behind its details button.
void ShowInformation(const QString &text, const QString &details);

// The boxes the game added to the original ones, titled in Finnish like all their texts.
void ShowNotice(const QString &text, const QString &details = QString());
void ShowCaution(const QString &text);
