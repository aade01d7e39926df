#include "TableBinding.h"

#include "Dialogs.h"
#include "KelmosError.h"

#include <QDir>
#include <QFileInfo>

// In the designer DbName names a directory (empty: the working directory) and TableName
// a database file in it, whose word table is named after the file.
QString TableBinding::initialTableName()
{
    return QStringLiteral("kelmos.db");
}

TableBinding::Source TableBinding::source(const QString &dbName, const QString &tableName)
{
    const QString file = dbName.isEmpty() ? tableName : QDir(dbName).filePath(tableName);
    return {file, QFileInfo(tableName).completeBaseName()};
}

// An error must not leave a property writer inside the designer: it would end the host.
void TableBinding::writerFailed(const KelmosError &error)
{
    ShowWarning(error.text());
}
