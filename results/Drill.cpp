#include "Drill.h"

#include "ResultsStore.h"
#include "WordDbWriter.h"

#include <QDir>

const char *const Drill::ListName = "Kertaus";

QString Drill::write(ResultsStore &store, const QString &folder, QString *why)
{
    if (!store.isOpen() && !store.open()) {
        *why = store.problem();
        return QString();
    }
    const QVector<QStringList> due = store.dueWords();
    if (due.size() < MinWords) {
        *why = QStringLiteral("Kerrattavia sanoja on nyt %1, ja kertaukseen tarvitaan vähintään %2. "
                              "Sana tulee kerrattavaksi, kun se pääsee ohi, ja jää pois, kun siihen "
                              "osuu kolme kertaa peräkkäin.")
                   .arg(due.size())
                   .arg(MinWords);
        return QString();
    }
    const QString file = QDir(folder).filePath(QString::fromLatin1(ListName));
    WordDbWriter writer(file);
    bool ok = writer.open();
    for (int i = 0; ok && i < due.size(); ++i)
        ok = writer.add({due.at(i).value(0), due.at(i).value(1), due.at(i).value(2)});
    if (!ok || !writer.commit()) {
        *why = QStringLiteral("Kertauslistaa ei voi kirjoittaa. %1").arg(writer.errorString());
        return QString();
    }
    return file;
}
