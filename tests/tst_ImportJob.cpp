#include "ImportJob.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// A list read for the game on a thread of its own: its result, its Cancel, and the spare
// folder that takes a list the data folder cannot.
class tst_ImportJob : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    QString bigList()
    {
        const QString file = FDir.filePath("iso.tsv");
        if (!QFile::exists(file)) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            for (int i = 0; i < 20000; ++i)
                f.write(QString("sana%1\tord%1\tword%1\n").arg(i).toUtf8());
        }
        return file;
    }

    static QStringList files(const QString &dir)
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden);
    }

    static bool finish(ImportJob &job)
    {
        QSignalSpy done(&job, &ImportJob::finished);
        job.start();
        return done.wait(20000) && !job.isRunning();
    }

private slots:
    void readsTheList()
    {
        const QString data = FDir.filePath("data1");
        ImportJob job(bigList(), data, [] { return QString(); });
        QVERIFY(finish(job));
        QCOMPARE(job.result().report.kept, 20000);
        QCOMPARE(job.result().report.languages, 7u);
        QCOMPARE(job.permille(), 1000);
        QVERIFY(job.result().database.startsWith(data));
        QVERIFY(!job.inSpareDir());
    }

    // Cancelled: nothing is left behind, not even a half-written database.
    void cancel()
    {
        const QString data = FDir.filePath("data2");
        ImportJob job(bigList(), data, [] { return QString(); });
        job.cancel();
        QVERIFY(finish(job));
        QVERIFY(job.result().report.cancelled);
        QVERIFY(job.result().database.isEmpty());
        QCOMPARE(files(data), QStringList());
    }

    // A data folder that cannot be made (its parent is a file): the spare folder takes the list.
    void spareFolder()
    {
        QFile file(FDir.filePath("tiedosto"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QTemporaryDir spare;
        ImportJob job(bigList(), FDir.filePath("tiedosto/data"), [&spare] { return spare.path(); });
        QVERIFY(finish(job));
        QVERIFY(job.inSpareDir());
        QVERIFY(job.result().database.startsWith(spare.path()));
        QCOMPARE(job.result().report.kept, 20000);
    }
};

QTEST_GUILESS_MAIN(tst_ImportJob)
#include "tst_ImportJob.moc"
