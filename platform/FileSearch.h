#pragma once

#include <QStringList>

// The bare names of the ordinary files that match a pattern: a directory part, taken as
// it stands (none: the working directory), then a name with the wildcards * and ?,
// matched without regard to letter case. Directories, hidden files and anything that is
// not a regular file (or a link to one) are skipped. The names come in the order in
// which the file system gives them.
QStringList findFiles(const QString &pattern);

// Whether a whole name matches a mask: * stands for any run of characters, ? for any one
// character, and letters match without regard to case.
bool matchesWildcards(QStringView mask, QStringView name);
