#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// The one hash of the game: SHA-256 as 64 lower-case hex digits. A list's fingerprint is
// the hash of its bytes; a path's hash names its copy and its place in the settings.
namespace ContentHash {

QString ofBytes(QByteArrayView bytes);

// The hash of the bytes of FILE (a LocalPath name), read in chunks; "" when it cannot be
// read to its end. PROGRESS, when given, hears the share read in thousandths after each
// chunk; giving false stops the reading, and the hash is then "".
QString ofFile(const QString &file, const std::function<bool(int permille)> &progress = {});

} // namespace ContentHash
