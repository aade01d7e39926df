#pragma once

#include <QString>

// SQLite's result codes in the player's words: Finnish, never SQLite's English text.
namespace SqliteReason {

// What went wrong, lower case and without the file's name: "levy on täynnä".
QString finnish(int resultCode);

} // namespace SqliteReason
