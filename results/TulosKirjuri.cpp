/*
 * Gathers one game in memory and hands it to the TulosKanta store when it ends. Each hit or miss
 * goes through attempt, which calls begin once per game to capture the level and list, then finds
 * or adds the word's entry. gameEnded fills in the time, list name and fingerprint, queues the
 * game, writes the queue oldest first until a write fails, and resets for the next game. List
 * fingerprints are cached per file stamp, so each version of a list is hashed once.
 */
#include "TulosKirjuri.h"

#include "TulosKanta.h"

#include <QFileInfo>

TulosKirjuri::TulosKirjuri(TulosKanta *kanta, QObject *parent)
    : QObject(parent), FKanta(kanta)
{
    // The first game's time counts from construction; gameEnded restarts the clock for each next
    // game.
    FPeli.started = QDateTime::currentDateTimeUtc();
    FClock.start();
}

void TulosKirjuri::begin()
{
    // Runs once per game; gameEnded clears FBegun for the next one.
    if (FBegun)
        return;
    FBegun = true;
    const Asetelma a = asetelma ? asetelma() : Asetelma{};
    FPeli.level = a.level;
    FListFile = a.listFile;
    // The file as it is now, should it be written over before the game ends.
    FListStamp = FListFile.isEmpty() ? QString() : stampOf(FListFile);
}

QString TulosKirjuri::stampOf(const QString &file)
{
    const QFileInfo info(file);
    // Any change of path, size or modification time gives a new stamp, and with it a new cache
    // entry.
    return QStringLiteral("%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QString TulosKirjuri::fingerprintOf(const QString &file, const QString &stamp)
{
    // Hashed once per version of the file, not at every game.
    auto found = FFingerprints.constFind(stamp);
    if (found != FFingerprints.constEnd())
        return *found;
    const QString fingerprint = TulosKanta::fingerprint(file);
    if (!fingerprint.isEmpty())
        FFingerprints.insert(stampOf(file), fingerprint);
    return fingerprint;
}

PeliTulos::Yritys &TulosKirjuri::attempt(const QStringList &row, int kieli, int vastausKieli)
{
    begin();
    FPeli.kieli = kieli;
    FPeli.vastausKieli = vastausKieli;
    // The unit separator 0x1f keeps cells from running together, so the rows ab, c and a, bc give
    // different keys. The same word asked in other languages gets its own entry.
    const QString key = row.join(QChar(0x1f)) + QChar(0x1f) + QString::number(kieli) + QChar(0x1f)
        + QString::number(vastausKieli);
    auto found = FIndex.constFind(key);
    // FIndex holds positions in yritykset, not references, because appending may move the entries.
    if (found != FIndex.constEnd())
        return FPeli.yritykset[*found];
    FIndex.insert(key, int(FPeli.yritykset.size()));
    PeliTulos::Yritys y;
    y.rivi = row;
    y.kieli = kieli;
    y.vastausKieli = vastausKieli;
    FPeli.yritykset.append(y);
    return FPeli.yritykset.last();
}

void TulosKirjuri::hit(const QStringList &row, int kieli, int vastausKieli, int chars, int score)
{
    PeliTulos::Yritys &y = attempt(row, kieli, vastausKieli);
    ++y.hits;
    // runAfter counts the hits since the last miss; miss() resets it to 0.
    ++y.runAfter;
    y.lastHit = QDateTime::currentDateTimeUtc();
    ++FPeli.wordsHit;
    FPeli.charsHit += chars;
    // Replaced, not added, since SCORE is already the game's total.
    FPeli.score = score;
}

void TulosKirjuri::miss(const QStringList &row, int kieli, int vastausKieli)
{
    PeliTulos::Yritys &y = attempt(row, kieli, vastausKieli);
    ++y.misses;
    y.runBroken = true;
    y.runAfter = 0;
    y.lastMiss = QDateTime::currentDateTimeUtc();
    ++FPeli.misses;
}

std::pair<QString, QString> TulosKirjuri::listKey(const QString &listFile)
{
    if (listFile.isEmpty())
        return {};
    return {QFileInfo(listFile).fileName(), fingerprintOf(listFile, stampOf(listFile))};
}

void TulosKirjuri::gameEnded(PeliTulos::How how)
{
    // Only a begun game with at least one hit is kept; an ended game without one is dropped
    // unrecorded, and no signal is emitted.
    const bool worthKeeping = FBegun && FPeli.wordsHit > 0;
    if (worthKeeping) {
        FPeli.how = how;
        FPeli.playedMs = FClock.elapsed();
        if (!FListFile.isEmpty()) {
            FPeli.listName = QFileInfo(FListFile).fileName();
            FPeli.listFingerprint = fingerprintOf(FListFile, FListStamp);
        }
        FUnsaved.append(FPeli);
        // At most KeptUnsaved games wait; the 101st drops the oldest.
        while (FUnsaved.size() > KeptUnsaved)
            FUnsaved.removeFirst();
    }
    // The game is reset before writing, whether or not the writes succeed.
    FPeli = PeliTulos();
    FPeli.started = QDateTime::currentDateTimeUtc();
    FClock.restart();
    FBegun = false;
    FListFile.clear();
    FListStamp.clear();
    FIndex.clear();
    if (!worthKeeping)
        return;
    // Stops at the first failed write, so that game and every later one stay queued in order for
    // the next end to try.
    while (!FUnsaved.isEmpty() && FKanta->record(FUnsaved.first()))
        FUnsaved.removeFirst();
    emit recorded();
}
