#pragma once

#include <QString>

// SQLite's result codes and the system's errors in the player's words: Finnish, never SQLite's English text.
namespace SqliteReason {

// What went wrong, lower case and without the file's name: "levy on täynnä".
QString finnish(int resultCode);

// True when the code says the file is damaged or no SQLite database at all.
bool isDamaged(int resultCode);

// The system's error number (errno) in the same words: "levy on täynnä".
QString system(int errorNumber);

} // namespace SqliteReason
