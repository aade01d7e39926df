#include "TestSupport.h"

#include "SqliteDatabase.h"
#include "SqliteReason.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QFile>

void makeWordDb(const QString &path, const QString &table, const QVector<QStringList> &rows,
                int columns)
{
    QFile::remove(path);
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::Create))
        qFatal("fixture: %s", qPrintable(db.errorText()));
    QString quotedTable = table;
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    quotedTable = QLatin1Char('"') + quotedTable + QLatin1Char('"');
    QStringList cols;
    QStringList marks;
    for (int i = 0; i < columns; ++i) {
        cols << QStringLiteral("c%1 TEXT").arg(i);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    if (!db.exec(QStringLiteral("CREATE TABLE %1 (%2); BEGIN").arg(quotedTable, cols.join(QLatin1Char(',')))))
        qFatal("fixture: %s", qPrintable(db.errorText()));
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedTable, marks.join(QLatin1Char(','))));
    for (const QStringList &row : rows) {
        for (int i = 0; i < columns; ++i) {
            if (i < row.size() && !row.at(i).isNull())
                insert.bind(i + 1, row.at(i));
            else
                insert.bindNull(i + 1);
        }
        if (!insert.run())
            qFatal("fixture: %s", qPrintable(SqliteReason::finnish(insert.resultCode())));
    }
    if (!db.exec(QStringLiteral("COMMIT")))
        qFatal("fixture: %s", qPrintable(db.errorText()));
}

QVector<QStringList> readWordDb(const QString &path, const QString &table)
{
    QVector<QStringList> rows;
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::ReadOnly))
        return rows;
    QString quotedTable = table;
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    SqliteStatement read = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quotedTable));
    while (read.step() == SqliteStatement::Row) {
        QStringList row;
        for (int i = 0; i < read.columnCount(); ++i)
            row << read.text(i);
        rows << row;
    }
    return rows;
}

BoxWatcher::BoxWatcher()
{
    connect(&FPoll, &QTimer::timeout, this, &BoxWatcher::poll);
    FPoll.start(5);
}

QStringList BoxWatcher::texts() const
{
    QStringList all;
    for (const Box &b : boxes)
        all << b.text;
    return all;
}

void BoxWatcher::poll()
{
    // The newest box first: a box opened on top of another is answered before it.
    FHandled.removeAll(nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto *box = qobject_cast<QMessageBox *>(*it);
        if (!box || !box->isVisible() || FHandled.contains(box))
            continue;
        FHandled.append(box);
        boxes.append({box->windowTitle(), box->text(), box->icon()});
        // Answer from a timer of its own: Qt never re-enters a timer's slot, and this
        // poll must keep running in the loops that whileOpen may spin.
        QPointer<QMessageBox> alive(box);
        QTimer::singleShot(0, this, [this, alive] {
            if (alive && whileOpen)
                whileOpen(alive);
            if (alive) {
                if (QAbstractButton *ok = alive->button(QMessageBox::Ok))
                    ok->click();
                else
                    alive->reject();
            }
        });
        return;
    }
}
