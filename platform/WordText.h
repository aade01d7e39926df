#pragma once

#include <QByteArray>
#include <QString>

// What a word may hold to be typed: the one rule shared by the board's table reader and
// the word-list import.
namespace WordText {

// The word composed (NFC), with control, invisible format, unassigned, private-use and lone
// surrogate characters removed. Spaces stay as they are. ZWNJ and ZWJ stay: input methods
// type them (Persian, Indic scripts, emoji sequences).
QString typable(const QString &word);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const QByteArray &bytes);

// A stored cell's text: UTF-8 when its bytes are valid UTF-8, Latin-1 otherwise.
QString decodeCell(const QByteArray &bytes);

} // namespace WordText
