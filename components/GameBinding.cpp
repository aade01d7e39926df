#include "TableBinding.h"

#include "KelmosError.h"

#include <QCoreApplication>

// The game looks for its database beside the program, never in the working directory.
QString TableBinding::initialTableName()
{
    return QString();
}

TableBinding::Source TableBinding::source(const QString &dbName, const QString &tableName)
{
    return {QCoreApplication::applicationDirPath() + QLatin1Char('/') + dbName, tableName};
}

void TableBinding::writerFailed(const KelmosError &error)
{
    throw error;
}
