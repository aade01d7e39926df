#include "WordDbWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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
    // Beside the target, so that the rename into place stays on one file system.
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.kelmos-XXXXXX.part"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return fail(QStringLiteral("Kansioon %1 ei voi kirjoittaa.").arg(info.absolutePath()));
    FTemporary = temporary.fileName();
    temporary.close();

    if (sqlite3_open_v2(QFile::encodeName(FTemporary).constData(), &FDb,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("Tietokantaa ei voi luoda."));
    // A file nobody reads until it is renamed needs no journal; commit() syncs it once.
    return exec("PRAGMA journal_mode=OFF")
        && exec("PRAGMA synchronous=OFF")
        && exec("PRAGMA cache_size=-256") // rows are only appended: a small cache does
        && exec("CREATE TABLE \"kelmos\" (suomi TEXT NOT NULL, svenska TEXT NOT NULL, "
                "english TEXT NOT NULL)")
        && exec("BEGIN")
        && (sqlite3_prepare_v2(FDb, "INSERT INTO \"kelmos\" VALUES (?1, ?2, ?3)", -1, &FInsert,
                               nullptr) == SQLITE_OK
            || fail(QStringLiteral("Tietokantaan ei voi kirjoittaa.")));
}

bool WordDbWriter::add(const Cells &row)
{
    if (!FInsert)
        return false;
    for (int i = 0; i < 3; ++i) {
        sqlite3_bind_text16(FInsert, i + 1, row[i].utf16(), int(row[i].size() * sizeof(QChar)),
                            SQLITE_STATIC);
    }
    const int status = sqlite3_step(FInsert);
    sqlite3_reset(FInsert);
    if (status != SQLITE_DONE)
        return fail(QStringLiteral("Tietokantaan ei voi kirjoittaa (%1).")
                        .arg(QString::fromUtf8(sqlite3_errstr(status))));
    return true;
}

bool WordDbWriter::commit()
{
    if (!FDb || !FInsert)
        return false;
    sqlite3_finalize(FInsert);
    FInsert = nullptr;
    if (!exec("COMMIT"))
        return false;
    sqlite3_close(FDb);
    FDb = nullptr;
    // The contents on disk before the name: a crash leaves the old target or the new one.
    const int fd = ::open(QFile::encodeName(FTemporary).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    QFile::setPermissions(FTemporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    if (std::rename(QFile::encodeName(FTemporary).constData(),
                    QFile::encodeName(FTarget).constData()) != 0)
        return fail(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa.").arg(FTarget));
    FTemporary.clear();
    return true;
}

void WordDbWriter::discard()
{
    if (FInsert)
        sqlite3_finalize(FInsert);
    FInsert = nullptr;
    if (FDb)
        sqlite3_close(FDb);
    FDb = nullptr;
    if (!FTemporary.isEmpty())
        QFile::remove(FTemporary);
    FTemporary.clear();
}

bool WordDbWriter::exec(const char *sql)
{
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    return fail(QStringLiteral("Tietokantaan ei voi kirjoittaa (%1).")
                    .arg(QString::fromUtf8(sqlite3_errmsg(FDb))));
}

bool WordDbWriter::fail(const QString &what)
{
    if (FError.isEmpty())
        FError = what;
    discard();
    return false;
}
