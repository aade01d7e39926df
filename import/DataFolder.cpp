/*
 * Keeps the game's copies of the player's lists in one folder and records in the settings, newest
 * first, which copy each list last played from, keyed by the SHA-256 of the list's path bytes.
 * opened() rewrites that record and then prune() deletes the *.mdb files it no longer names, while
 * copyOf() reads the same record back. removeLeftovers() clears unfinished *.part files whose
 * writer has gone. spareDir() makes a temporary folder on first use and keeps it for the object's
 * life.
 */
#include "DataFolder.h"

#include "ContentHash.h"
#include "LocalPath.h"
#include "WordDbWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

const char *const DataFolder::SettingsKey = "words/kept";

namespace {

// Lists are known by a hash of their path: the settings name only the list chosen to play.
QString sourceKey(const QString &source)
{
    return ContentHash::ofBytes(LocalPath::toBytes(source));
}

} // namespace

DataFolder::DataFolder(const QString &path)
    : FPath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
{
}

DataFolder::~DataFolder() = default;

void DataFolder::removeLeftovers() const
{
    const QDir dir(FPath);
    for (const QString &name : dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        const QString part = dir.filePath(name);
        // Taken only when no living process holds it: then nobody writes the file.
        QLockFile lock(WordDbWriter::lockFileOf(part));
        // With stale time 0 a lock is never freed for its age, and tryLock(0) answers at once
        // without waiting.
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            QFile::remove(part);
    }
    // Lock files whose copy has gone: taken and so removed, unless still held.
    for (const QString &name : dir.entryList({QStringLiteral(".kelmos-*.lock")}, QDir::Files | QDir::Hidden)) {
        QLockFile lock(dir.filePath(name));
        lock.setStaleLockTime(0);
        lock.tryLock(0);
    }
}

DataFolder::Kept DataFolder::kept()
{
    QSettings settings;
    Kept lists;
    const int n = settings.beginReadArray(QLatin1String(SettingsKey));
    for (int i = 0; i < n; ++i) {
        settings.setArrayIndex(i);
        lists.sources << settings.value(QStringLiteral("source")).toString();
        lists.copies << settings.value(QStringLiteral("copy")).toString();
    }
    settings.endArray();
    return lists;
}

void DataFolder::opened(const QString &source, const QString &copy)
{
    Kept lists = kept();
    // The list's old entry goes first, so each list appears once and an opened list moves to the
    // front.
    const qsizetype old = lists.sources.indexOf(sourceKey(source));
    if (old >= 0) {
        lists.sources.removeAt(old);
        lists.copies.removeAt(old);
    }
    lists.sources.prepend(sourceKey(source));
    // A copy outside this folder, such as one in the spare folder, is recorded with an empty name:
    // copyOf() then gives "" and prune() keeps no file for it.
    lists.copies.prepend(holds(copy) ? QFileInfo(copy).fileName() : QString());
    QSettings settings;
    // The whole array is removed before it is written again, so no entry past the new count is
    // left behind.
    settings.remove(QLatin1String(SettingsKey));
    settings.beginWriteArray(QLatin1String(SettingsKey));
    // Only the first KeptLists (5) entries are written: with five kept, opening a sixth list drops
    // the oldest, whose copy prune() then deletes.
    for (int i = 0; i < lists.sources.size() && i < KeptLists; ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("source"), lists.sources.at(i));
        settings.setValue(QStringLiteral("copy"), lists.copies.at(i));
    }
    settings.endArray();
    prune();
}

QString DataFolder::copyOf(const QString &source) const
{
    const Kept lists = kept();
    const qsizetype i = lists.sources.indexOf(sourceKey(source));
    // An empty copy name means the list last played from a copy outside this folder.
    if (i < 0 || lists.copies.at(i).isEmpty())
        return QString();
    return QDir(FPath).filePath(lists.copies.at(i));
}

void DataFolder::prune() const
{
    // Only copies of lists are the folder's to prune: the results and the drill's list live
    // beside them.
    const QStringList keep = kept().copies;
    const QDir dir(FPath);
    // Names are compared, not paths, because opened() stores only file names.
    for (const QString &name : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (!keep.contains(name))
            QFile::remove(dir.filePath(name));
    }
}

bool DataFolder::holds(const QString &file) const
{
    // The file's folder must equal FPath exactly, which the constructor cleaned and made absolute;
    // a file in a subfolder does not count.
    return !file.isEmpty() && QFileInfo(file).absolutePath() == FPath;
}

QString DataFolder::spareDir()
{
    // A failed attempt is not kept, so the next call tries to make the folder again.
    if (!FSpare) {
        auto spare = std::make_unique<QTemporaryDir>();
        if (!spare->isValid())
            return QString();
        FSpare = std::move(spare);
    }
    return FSpare->path();
}
