#include "TableBinding.h"

#include "KelmosError.h"
#include "TableError.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The program folder's own files by their names; any other file by its full path.
QString shownName(const QString &file)
{
    const QString relative = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(file);
    if (QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1String("..")))
        return QDir::toNativeSeparators(QDir::cleanPath(file));
    return relative;
}

} // namespace

// The game looks for its own database beside the program, never in the working directory;
// a word list the player chose is named by its full path.
QString TableBinding::initialTableName()
{
    return QString();
}

TableBinding::Source TableBinding::source(const QString &dbName, const QString &tableName)
{
    if (QDir::isAbsolutePath(dbName))
        return {dbName, tableName};
    return {QCoreApplication::applicationDirPath() + QLatin1Char('/') + dbName, tableName};
}

// The player reads this in the game's first box: which file, what is wrong, what to do.
void TableBinding::writerFailed(const KelmosError &error)
{
    const auto *failed = dynamic_cast<const TableError *>(&error);
    if (!failed)
        throw error;
    throw KelmosError(QStringLiteral("Pelin sanoja ei voi avata tiedostosta ”%1”: %2.\n"
                                     "Voit avata oman sanalistan File-valikosta (Open word list…) "
                                     "tai asentaa pelin uudelleen.")
                          .arg(shownName(failed->file()), failed->finnishReason()));
}
