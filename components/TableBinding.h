#pragma once

#include <QString>

class KelmosError;

// How the board's DbName and TableName lead to a word table. This is the one place where
// the game program and the designer plug-in differ; each links its own implementation.
namespace TableBinding {

struct Source
{
    QString file;
    QString table;
};

// The TableName of a new board.
QString initialTableName();

// The SQLite file and the table in it named by the board's two settings.
Source source(const QString &dbName, const QString &tableName);

// An error that would leave one of the board's table writers.
void writerFailed(const KelmosError &error);

} // namespace TableBinding
