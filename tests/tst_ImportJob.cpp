#include "ImportJob.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    // Cancel is heard at once however the list falls: the job ends promptly, cancelled,
    // and leaves nothing behind. Each list would take seconds to read whole.
    void cancelStopsPromptly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("cancelAt"); // permille reached first
        QTest::newRow("hashing a huge file") << "sparse" << 1;
        QTest::newRow("reading many rows") << "rows" << 300;
        QTest::newRow("reading blank lines") << "blank" << 300;
        QTest::newRow("reading a word database") << "database" << 300;
    }

    void cancelStopsPromptly()
    {
        QFETCH(QString, kind);
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        QString list;
        if (kind == "sparse") {
            // Read as zeroes, stored as nothing.
            QFile f(dir.filePath("valtava.tsv"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(8) << 30));
            list = f.fileName();
        } else if (kind == "rows" || kind == "blank") {
            QFile f(dir.filePath("pitka.tsv"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray chunk;
            for (int i = 0; i < 20000; ++i)
                chunk += kind == "blank" ? QByteArray(20, '\n') : QStringLiteral("sana%1\tord%1\tword%1\n").arg(i).toUtf8();
            for (int i = 0; i < 40; ++i)
                f.write(chunk);
            list = f.fileName();
        } else {
            list = dir.filePath("iso.mdb");
            SqliteDatabase db;
            QVERIFY(db.open(list, SqliteDatabase::Create));
            QVERIFY(db.exec("CREATE TABLE kelmos (s, r, e); WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                            "FROM r LIMIT 500000) INSERT INTO kelmos SELECT 'sana' || n, 'ord' || n, 'word' || n FROM r;"));
        }
        const QString data = dir.filePath("data");
        ImportJob job(list, data, [] { return QString(); });
        QSignalSpy done(&job, &ImportJob::finished);
        job.start();
        QTRY_VERIFY_WITH_TIMEOUT(job.permille() >= cancelAt || done.count() > 0, 30000);
        QCOMPARE(done.count(), 0);
        job.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(done.count() == 1, 1000);
        QVERIFY(!job.isRunning());
        QVERIFY(job.result().report.cancelled);
        QVERIFY(!job.result().report.readable);
        QVERIFY(job.result().database.isEmpty());
        QCOMPARE(files(data), QStringList());
    }

    // A cancel that comes once the list is read changes nothing.
    void cancelAfterTheEnd()
    {
        const QString data = FDir.filePath("data3");
        ImportJob job(bigList(), data, [] { return QString(); });
        QVERIFY(finish(job));
        job.cancel();
        QVERIFY(!job.result().report.cancelled);
        QCOMPARE(job.result().report.kept, 20000);
        QVERIFY(QFileInfo::exists(job.result().database));
        QCOMPARE(job.permille(), 1000);
        // Nor does one that comes while the thread winds up.
        ImportJob late(bigList(), data, [] { return QString(); });
        QSignalSpy done(&late, &ImportJob::finished);
        late.start();
        QTRY_VERIFY_WITH_TIMEOUT(late.permille() == 1000, 20000);
        late.cancel();
        QVERIFY(done.count() == 1 || done.wait(20000));
        QVERIFY(!late.result().report.cancelled);
        QCOMPARE(late.result().database, job.result().database);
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
