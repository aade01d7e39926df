/*
 * Carries file names between the system's bytes and QString without loss. Valid UTF-8 becomes
 * ordinary text, and each byte outside a valid sequence becomes the code unit 0xDC00 plus that
 * byte, which toBytes turns back into the byte. openReadOnly opens a file by those bytes through a
 * raw descriptor handed to QFile.
 */
#include "LocalPath.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char16_t Escape = 0xDC00;

// Length of the valid UTF-8 sequence at I, 0 when the byte there does not start one.
qsizetype sequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(bytes.at(i));
    qsizetype length = 0;
    char32_t c = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 pass U+10FFFF,
    // so neither starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(bytes.at(i + k));
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Encoded surrogates count as invalid too, so fromBytes never makes a lone surrogate out of a
    // valid sequence.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

bool escaped(QChar c)
{
    return c.unicode() >= Escape + 0x80 && c.unicode() <= Escape + 0xFF;
}

} // namespace

QString LocalPath::fromBytes(const QByteArray &name)
{
    if (QByteArrayView(name).isValidUtf8())
        return QString::fromUtf8(name);
    QString text;
    qsizetype i = 0;
    while (i < name.size()) {
        const qsizetype n = sequenceAt(name, i);
        if (n == 0) {
            // A lone byte 0xE9 becomes U+DCE9, and toBytes gives 0xE9 back.
            text += QChar(char16_t(Escape + static_cast<unsigned char>(name.at(i))));
            ++i;
        } else {
            text += QString::fromUtf8(name.constData() + i, n);
            i += n;
        }
    }
    return text;
}

QByteArray LocalPath::toBytes(const QString &name)
{
    QByteArray bytes;
    qsizetype run = 0; // start of the text not yet written
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A low surrogate right after a high one belongs to a real pair, not to an escaped byte.
        const bool paired = i > 0 && name.at(i - 1).isHighSurrogate();
        if (escaped(name.at(i)) && !paired) {
            bytes += QStringView(name).mid(run, i - run).toUtf8();
            bytes += char(name.at(i).unicode() - Escape);
            run = i + 1;
        }
    }
    if (run == 0)
        return name.toUtf8();
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

bool LocalPath::openReadOnly(QFile &file, const QString &name)
{
    const int fd = ::open(toBytes(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success QFile owns the descriptor; otherwise it is closed here and errno is given a value
    // for the caller.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    errno = EIO;
    return false;
}
