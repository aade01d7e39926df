#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// The folder where the game keeps its copies of the player's lists, beside the results and
// the drill's list. It is tidied at start: unfinished copies that no running game writes go,
// and of the copies (*.mdb) only those of the last lists opened stay. When it cannot take a
// list, a spare folder takes it for this run. Which copy belongs to which list is kept in
// the settings, so that a list whose file has gone still plays from its copy.
class DataFolder
{
public:
    // Lists whose copies are kept, the newest first.
    static constexpr int KeptLists = 5;

    explicit DataFolder(const QString &path);
    ~DataFolder();

    QString path() const { return FPath; }

    // Removes the unfinished copies (*.part) of imports that ended without finishing them,
    // with their lock files; a copy whose lock a running game holds stays.
    void removeLeftovers() const;
    // SOURCE played from COPY: it becomes the newest of the lists kept, and the copies of
    // lists no longer kept go.
    void opened(const QString &source, const QString &copy);
    // The copy SOURCE last played from; "" when none is known.
    QString copyOf(const QString &source) const;
    // Deletes the copies (*.mdb) of the folder that belong to no list kept; every other
    // file (the results, the drill's list, a copy being written) stays.
    void prune() const;
    // True when FILE lies in this folder, that is, it is one of the game's own copies.
    bool holds(const QString &file) const;
    // A folder for this run only, made the first time it is asked for; "" when none can be made.
    QString spareDir();

    static const char *const SettingsKey;

private:
    struct Kept
    {
        QStringList sources; // hashes of the lists' paths
        QStringList copies;
    };
    static Kept kept();

    QString FPath;
    std::unique_ptr<QTemporaryDir> FSpare;
};
