#include "WordDbWriter.h"

#include "SqliteReason.h"
#include "WordDbReader.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Syncs FILE (or a folder) to the disk; 0, or the system's error number.
int syncToDisk(const QByteArray &file, bool folder)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    // A folder some file systems cannot sync has nothing to lose.
    if (folder && (error == EINVAL || error == EROFS))
        error = 0;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

WordDbWriter::WordDbWriter(const QString &target)
    : FTarget(QFileInfo(target).absoluteFilePath())
{
}

WordDbWriter::~WordDbWriter()
{
    discard();
}

bool WordDbWriter::open()
{
    const QFileInfo info(FTarget);
    if (info.isDir())
        return fail(QStringLiteral("%1 on kansio.").arg(FTarget));
    // Beside the target, so that the rename into place stays on one file system; its lock
    // first, so that no other run ever sees the file unlocked while it is written.
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && FTemporary.isEmpty(); ++attempt) {
        QString stem = info.absolutePath() + QStringLiteral("/.kelmos-");
        for (int i = 0; i < 6; ++i)
            stem += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
        const QString part = stem + QStringLiteral(".part");
        auto lock = std::make_unique<QLockFile>(lockFileOf(part));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            break;
        }
        QFile file(part);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            FTemporary = part;
            FLock = std::move(lock);
        } else if (!file.exists()) {
            break;
        }
    }
    if (FTemporary.isEmpty())
        return fail(QStringLiteral("Kansioon %1 ei voi kirjoittaa.").arg(info.absolutePath()));

    if (!FDb.open(FTemporary, SqliteDatabase::ReadWrite))
        return fail(QStringLiteral("Tietokantaa ei voi luoda: %1.").arg(FDb.errorText()));
    // A file nobody reads until it is renamed needs no journal on disk (defensive mode
    // refuses none at all); commit() syncs it once.
    const QString table = SqliteDatabase::quoteIdentifier(WordDbReader::tableName());
    if (!exec(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; "
                             "PRAGMA cache_size=-256; " // rows are only appended: a small cache does
                             "CREATE TABLE %1 (suomi TEXT NOT NULL, svenska TEXT NOT NULL, "
                             "english TEXT NOT NULL); BEGIN")
                  .arg(table)))
        return false;
    FInsert = FDb.prepare(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3)").arg(table));
    return FInsert.isValid() || failWriting(FDb.errorText());
}

bool WordDbWriter::add(const Cells &row)
{
    if (!FInsert.isValid())
        return false;
    for (int i = 0; i < 3; ++i)
        FInsert.bind(i + 1, row[i]);
    if (!FInsert.run())
        return failWriting(SqliteReason::finnish(FInsert.resultCode()));
    return true;
}

bool WordDbWriter::commit()
{
    if (!FDb.isOpen() || !FInsert.isValid())
        return false;
    FInsert = SqliteStatement();
    if (!exec(QStringLiteral("COMMIT")))
        return false;
    if (!FDb.close())
        return failWriting(FDb.errorText());
    // The contents on disk before the name: a crash leaves the old target or the new one.
    const QByteArray temporary = QFile::encodeName(FTemporary);
    if (const int error = syncToDisk(temporary, false))
        return failWriting(SqliteReason::system(error));
    QFile::setPermissions(FTemporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    if (std::rename(temporary.constData(), QFile::encodeName(FTarget).constData()) != 0)
        return fail(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa: %2.")
                        .arg(FTarget, SqliteReason::system(errno)));
    FTemporary.clear();
    FLock.reset();
    // The new name on disk too.
    if (const int error = syncToDisk(QFile::encodeName(QFileInfo(FTarget).absolutePath()), true))
        return fail(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa: %2.")
                        .arg(FTarget, SqliteReason::system(error)));
    return true;
}

void WordDbWriter::discard()
{
    FInsert = SqliteStatement();
    FDb.close();
    if (!FTemporary.isEmpty())
        QFile::remove(FTemporary);
    FTemporary.clear();
    FLock.reset();
}

QString WordDbWriter::lockFileOf(const QString &part)
{
    QString lock = part;
    lock.chop(int(qstrlen(".part")));
    return lock + QStringLiteral(".lock");
}

bool WordDbWriter::exec(const QString &sql)
{
    return FDb.exec(sql) || failWriting(FDb.errorText());
}

bool WordDbWriter::failWriting(const QString &reason)
{
    return fail(QStringLiteral("Tietokantaan ei voi kirjoittaa: %1.").arg(reason));
}

bool WordDbWriter::fail(const QString &what)
{
    if (FError.isEmpty())
        FError = what;
    discard();
    return false;
}
