#pragma once

#include <QByteArray>
#include <QString>

// What a word may hold to be typed: the one rule shared by the board's table reader and
// the word-list import.
namespace WordText {

// The word composed (NFC), with control, invisible format, unassigned, private-use and lone
// surrogate characters removed. Spaces stay as they are. ZWNJ and ZWJ stay where input
// methods type them (Persian, Indic scripts); between two Latin, Greek or Cyrillic letters,
// whose writing never needs them, they go.
QString typable(const QString &word);

// The first pictograph or emoji of the word, 0 when it has none: symbols (category So),
// the emoji blocks and the emoji presentation selector U+FE0F. No keyboard types them.
char32_t pictograph(const QString &word);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(const QByteArray &bytes);

// A stored cell's text: UTF-8 when its bytes are valid UTF-8, Latin-1 otherwise, which
// LATIN1, when given, tells.
QString decodeCell(const QByteArray &bytes, bool *latin1 = nullptr);

} // namespace WordText
