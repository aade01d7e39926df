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
// root, by the test program that setpriv has made the ordinary user nobody, with scratch
// folders of its own. The project may lie where others cannot enter (root's home, mode
// 700): the files of the source tree that the case reads are copied for it, and there
// ordinaryUserFile() names the copies. By default the current test function and data row.
struct OrdinaryUserRun
{
    QString skipReason; // set when there is no way to drop to an ordinary user here
    bool passed = false;
    QString output;
};
OrdinaryUserRun runAsOrdinaryUser(const QStringList &fixtures = QStringList(), const QString &function = QString(),
                                  const QString &dataTag = QString());
// A file of the source tree as the case reads it: its copy in the run as nobody, else itself.
QString ordinaryUserFile(const QString &fixture);
// A temporary folder that others may enter: the system's, or /tmp when that one is closed
// to them (pam_tmpdir gives root /tmp/user/0, mode 700).
QString openTempPath();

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
