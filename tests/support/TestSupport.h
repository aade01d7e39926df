#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

// Writes a small SQLite word table for a test: each row a list of cells, a null QString a NULL.
void makeWordDb(const QString &path, const QString &table, const QVector<QStringList> &rows,
                int columns = 3);

// Every row of a table in rowid order, each cell as text; empty when it cannot be read.
QVector<QStringList> readWordDb(const QString &path, const QString &table = QStringLiteral("kelmos"));
// Root reads any file whatever its mode, so a case about unreadable files is run again, as
// root, by a copy of the test program that setpriv has made the ordinary user nobody, with
// scratch folders of its own. By default the current test function and data row.
struct OrdinaryUserRun
{
    QString skipReason; // set when there is no way to drop to an ordinary user here
    bool passed = false;
    QString output;
};
OrdinaryUserRun runAsOrdinaryUser(const QString &function = QString(), const QString &dataTag = QString());

// Answers the modal message boxes that open while it lives: records each and presses OK.
// A test that wants to act while a box is open sets whileOpen; the box closes after it.
class BoxWatcher : public QObject
{
    Q_OBJECT
public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    BoxWatcher();
    QVector<Box> boxes;
    std::function<void(QMessageBox *)> whileOpen;
    QStringList texts() const;

private:
    void poll();
    QTimer FPoll;
    // Boxes live on the stack, so a new box may take a closed one's address: forget the dead.
    QVector<QPointer<QMessageBox>> FHandled;
};
