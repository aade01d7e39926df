/*
 * Hashes bytes, or a whole file read in chunks, with SHA-256 and gives the digest as lower-case
 * hex.
 */
#include "ContentHash.h"

#include "LocalPath.h"

#include <QCryptographicHash>
#include <QFile>

QString ContentHash::ofBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString ContentHash::ofFile(const QString &file, const std::function<bool(int permille)> &progress)
{
    QFile f;
    if (!LocalPath::openReadOnly(f, file))
        return QString();
    const qint64 size = f.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    qint64 done = 0;
    qint64 got;
    while ((got = f.read(chunk.data(), chunk.size())) > 0) {
        hash.addData(QByteArrayView(chunk.constData(), got));
        done += got;
        // With a 200000-byte file, the first 65536-byte chunk reports 65536*1000/200000 = 327; an
        // empty file always reports 0, and a file that grew after size() was taken stays capped at
        // 1000.
        if (progress && !progress(size > 0 ? int(qBound(qint64(0), done * 1000 / size, qint64(1000))) : 0))
            return QString();
    }
    // A read error ends the loop with -1, so only a file read to its end gets a hash.
    if (got < 0)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
