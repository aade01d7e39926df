/*
 * Turns SQLite result codes and system error numbers into short Finnish phrases for the player,
 * and tells which codes mean a damaged file. finnish() looks only at the primary code, and
 * system() reuses finnish() wherever an errno has an SQLite counterpart, so one failure reads the
 * same whichever layer reports it. Success codes and errno 0 give the null QString, so an empty
 * result means there is nothing to report.
 */
#include "SqliteReason.h"

#include <sqlite3.h>

#include <cerrno>

namespace SqliteReason {

// Example: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR, so it reads as a failed
// disk read or write.
QString finnish(int resultCode)
{
    // The primary code is enough: extended codes only say more of the same.
    switch (resultCode & 0xff) {
    // SQLITE_ROW and SQLITE_DONE are the normal outcomes of a step, not failures, so they join
    // SQLITE_OK in giving no text.
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return QString();
    case SQLITE_FULL:
        return QStringLiteral("levy on täynnä");
    case SQLITE_READONLY:
        return QStringLiteral("tiedostoon ei voi kirjoittaa");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("käyttöoikeus ei riitä");
    case SQLITE_CANTOPEN:
        return QStringLiteral("tiedostoa ei voi avata");
    case SQLITE_NOTADB:
        return QStringLiteral("tiedosto ei ole SQLite-tietokanta");
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return QStringLiteral("tietokanta on vioittunut");
    case SQLITE_IOERR:
        return QStringLiteral("levyn lukeminen tai kirjoittaminen epäonnistui");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("tietokanta on toisen ohjelman käytössä");
    case SQLITE_NOMEM:
        return QStringLiteral("muisti loppui");
    case SQLITE_TOOBIG:
        return QStringLiteral("tieto on liian suuri");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("tieto ei sovi tietokannan sääntöihin");
    case SQLITE_SCHEMA:
        return QStringLiteral("tietokannan rakenne muuttui kesken lukemisen");
    case SQLITE_INTERRUPT:
    case SQLITE_ABORT:
        return QStringLiteral("toiminto keskeytettiin");
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return QStringLiteral("tiedostojärjestelmä ei tue tietokantaa");
    default:
        // Among them SQLITE_ERROR: a statement the file's contents do not allow, such as a
        // missing table or a function an outside schema may not use.
        return QStringLiteral("tietokantaa ei voi lukea");
    }
}

bool isDamaged(int resultCode)
{
    // The same mask as in finnish(), so any extended form of these codes counts as well.
    const int primary = resultCode & 0xff;
    // Only these three say the file itself is bad; I/O errors, locks, full disks and interruptions
    // are not counted here.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

QString system(int errorNumber)
{
    switch (errorNumber) {
    // No error at all, matching what finnish() gives for SQLITE_OK.
    case 0:
        return QString();
    case ENOSPC:
        return finnish(SQLITE_FULL);
    // A full quota gets words of its own, so the player is not told that the whole disk is full.
    case EDQUOT:
        return QStringLiteral("levytilan kiintiö on täynnä");
    case EIO:
        return finnish(SQLITE_IOERR);
    case EACCES:
    case EPERM:
        return finnish(SQLITE_PERM);
    case EROFS:
        return QStringLiteral("levylle ei voi kirjoittaa");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("kansiota ei löydy");
    case EISDIR:
        return QStringLiteral("samanniminen kansio on tiellä");
    case EXDEV:
        return QStringLiteral("tiedostoa ei voi siirtää toiselle levylle");
    case ENOMEM:
        return finnish(SQLITE_NOMEM);
    default:
        // Never the system's English text: its number is enough to look it up.
        return QStringLiteral("käyttöjärjestelmä ilmoitti virheen %1").arg(errorNumber);
    }
}

} // namespace SqliteReason
