#include "WordImport.h"

#include <QFile>
#include <QFileInfo>

// Placeholder until the reader lands: only SQLite word databases, used as they are.

int WordImport::Report::exitCode() const
{
    if (!readable)
        return 2;
    return leftOut.isEmpty() ? 0 : 1;
}

QString WordImport::Report::text() const
{
    return error;
}

QString WordImport::Report::summary(int firstLines) const
{
    Q_UNUSED(firstLines);
    return error;
}

WordImport::GameList WordImport::prepareForGame(const QString &file, const QString &dataDir)
{
    Q_UNUSED(dataDir);
    GameList result;
    result.report.fileName = file;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16)) {
        result.database = QFileInfo(file).absoluteFilePath();
        result.table = QStringLiteral("kelmos");
        result.report.readable = true;
        return result;
    }
    result.report.error = QStringLiteral("Tekstimuotoisia sanalistoja ei voi vielä lukea.");
    return result;
}
