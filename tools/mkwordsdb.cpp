// Builds the game's word database from the word list: one row a line,
// finnish TAB swedish TAB english; blank lines and lines starting with # are skipped.
// Usage: mkwordsdb WORDS.tsv OUT.sqlite [TABLE]

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "mkwordsdb: %s\n", qPrintable(text));
    return 1;
}

QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail(QStringLiteral("usage: mkwordsdb WORDS.tsv OUT.sqlite [TABLE]"));
    const QString table = args.size() > 3 ? args.at(3) : QStringLiteral("kelmos");

    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(in.fileName()));

    const QString outName = args.at(2);
    const QString partName = outName + QLatin1String(".part");
    QFile::remove(partName);
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("out"));
        db.setDatabaseName(partName);
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE %1 (suomi TEXT NOT NULL, svenska TEXT NOT NULL, "
                                   "english TEXT NOT NULL)").arg(quoted(table))))
            return fail(q.lastError().text());
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(quoted(table)));
        QTextStream text(&in);
        int lineNo = 0;
        while (!text.atEnd()) {
            const QString line = text.readLine();
            ++lineNo;
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (cells.size() != 3)
                return fail(QStringLiteral("%1:%2: expected three tab-separated words")
                                .arg(in.fileName()).arg(lineNo));
            for (int i = 0; i < 3; ++i)
                q.bindValue(i, cells.at(i).normalized(QString::NormalizationForm_C));
            if (!q.exec())
                return fail(q.lastError().text());
            ++rows;
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("out"));
    // Replace the old database only once the new one is whole.
    QFile::remove(outName);
    if (!QFile::rename(partName, outName))
        return fail(QStringLiteral("cannot write %1").arg(outName));
    std::printf("mkwordsdb: %d rows into %s\n", rows, qPrintable(outName));
    return 0;
}
