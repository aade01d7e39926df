#include "DataFolder.h"
#include "WordDbWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The folder of the game's copies: tidied at start, holding the copies of the last five
// lists opened and no others.
class tst_DataFolder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> FDir;

    QString path(const QString &name) const { return FDir->filePath(name); }

    void touch(const QString &name) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    QStringList files() const
    {
        QStringList names = QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("kelmos");
        QCoreApplication::setApplicationName("tst_DataFolder");
    }

    void init()
    {
        QSettings().clear();
        FDir = std::make_unique<QTemporaryDir>();
    }

    // What an import left unfinished goes at the next start; a copy that a running game is
    // writing stays, however many games start beside it, and is finished whole.
    void leftoversGoUnlessBeingWritten()
    {
        touch("a.mdb");
        // Abandoned: without a lock, and under the lock of a process that has ended.
        touch(".kelmos-AbC123.part");
        touch("kesken.part");
        touch(".kelmos-Dead12.part");
        {
            QLockFile held(path(".kelmos-Dead12.lock"));
            QVERIFY(held.tryLock(0));
            QProcess gone;
            gone.start("true", QStringList());
            QVERIFY(gone.waitForStarted());
            const QByteArray deadPid = QByteArray::number(gone.processId());
            QVERIFY(gone.waitForFinished());
            QFile lock(path(".kelmos-Dead12.lock"));
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QByteArray info = lock.readAll();
            lock.close();
            info = deadPid + info.mid(info.indexOf('\n'));
            // Left behind as a crash leaves it: the owner's lock file, the owner gone.
            const QString kept = path("kept.lock");
            QVERIFY(QFile::copy(path(".kelmos-Dead12.lock"), kept));
            held.unlock();
            QFile rewritten(kept);
            QVERIFY(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
            rewritten.write(info);
            rewritten.close();
            QVERIFY(QFile::rename(kept, path(".kelmos-Dead12.lock")));
        }
        WordDbWriter writer(path("uusi.mdb"));
        QVERIFY(writer.open());
        QVERIFY(writer.add({"kissa", "katt", "cat"}));
        const QStringList written = QDir(FDir->path()).entryList({".kelmos-*.part"}, QDir::Files | QDir::Hidden);
        QCOMPARE(written.size(), 3);

        // A second start while the first game writes: only its copy and its lock stay.
        DataFolder(FDir->path()).removeLeftovers();
        QStringList left = files();
        QCOMPARE(left.size(), 3);
        QVERIFY(left.contains("a.mdb"));
        const QStringList part = left.filter(".part");
        QCOMPARE(part.size(), 1);
        QVERIFY(left.contains(QFileInfo(WordDbWriter::lockFileOf(part.first())).fileName()));

        QVERIFY(writer.commit());
        QCOMPARE(files(), QStringList({"a.mdb", "uusi.mdb"}));
        DataFolder(FDir->path()).removeLeftovers();
        QCOMPARE(files(), QStringList({"a.mdb", "uusi.mdb"}));
    }

    // Seven lists opened one after the other: the copies of the last five stay.
    void keepsTheLastFive()
    {
        DataFolder folder(FDir->path());
        for (int i = 0; i < 7; ++i) {
            touch(QString("kopio%1.mdb").arg(i));
            folder.opened(QString("/listat/lista%1.tsv").arg(i), path(QString("kopio%1.mdb").arg(i)));
        }
        QCOMPARE(files(), QStringList({"kopio2.mdb", "kopio3.mdb", "kopio4.mdb", "kopio5.mdb", "kopio6.mdb"}));
        QCOMPARE(folder.copyOf("/listat/lista6.tsv"), path("kopio6.mdb"));
        QCOMPARE(folder.copyOf("/listat/lista1.tsv"), QString());
        // Opened again, an older list is the newest: the oldest kept one goes at the next list.
        folder.opened("/listat/lista2.tsv", path("kopio2.mdb"));
        touch("kopio7.mdb");
        folder.opened("/listat/lista7.tsv", path("kopio7.mdb"));
        QCOMPARE(files(), QStringList({"kopio2.mdb", "kopio4.mdb", "kopio5.mdb", "kopio6.mdb", "kopio7.mdb"}));
        // A copy nobody opened goes at the next tidying, as at the next start; the results
        // and the drill's list beside the copies stay.
        touch("vieras.mdb");
        touch("tulokset.sqlite");
        touch("Kertaus");
        DataFolder(FDir->path()).prune();
        QCOMPARE(files().size(), 7);
        QVERIFY(!files().contains("vieras.mdb"));
        QVERIFY(files().contains("tulokset.sqlite") && files().contains("Kertaus"));
    }

    // A list played from a file of its own (an SQLite list) or a spare folder has no copy here.
    void copyOutsideTheFolder()
    {
        DataFolder folder(FDir->path());
        folder.opened("/listat/sanat.mdb", "/listat/sanat.mdb");
        QCOMPARE(folder.copyOf("/listat/sanat.mdb"), QString());
        QVERIFY(!folder.holds("/listat/sanat.mdb"));
        QVERIFY(folder.holds(path("x.mdb")));
        const QString spare = folder.spareDir();
        QVERIFY(!spare.isEmpty() && QFileInfo(spare).isDir());
        QCOMPARE(folder.spareDir(), spare);
    }
};

QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
