#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// File names as the system keeps them: bytes, mostly UTF-8. Qt turns the bytes of a name
// that are not UTF-8 into U+FFFD, so such a file cannot be found again by its QString
// name. Here each such byte travels in the QString as a lone surrogate U+DC80..U+DCFF and
// comes back as the same byte; a valid UTF-8 name is the QString Qt gives.
namespace LocalPath {

QString fromBytes(const QByteArray &name);
QByteArray toBytes(const QString &name);

// Opens FILE read-only by the bytes of NAME. False with errno set when it cannot.
bool openReadOnly(QFile &file, const QString &name);

} // namespace LocalPath
