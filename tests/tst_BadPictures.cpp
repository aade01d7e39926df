/*
 * Feeds broken, odd and hostile picture files to a board one at a time. Each must either load,
 * filling a 64x48 paint box, or raise exactly one warning box and disable the paint box. The
 * hostile files are made once in a temporary folder. The bmpsuite cases come from a folder named
 * by KELMOS_TESTDATA and are skipped without it. Peak resident memory taken before and after a
 * load bounds what a file that lies about its size may cost.
 */
#include "KLauta.h"
#include "PaintBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The only text a failed load may show.
const QString PictureNotLoaded = QString::fromUtf8(
    "Tiedostosta ei löydy maskin mukaisia kuvia, tai polun lopusta puuttuu  / -merkki");

long peakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is a peak, so it never falls, and a difference measures growth during the load.
    return usage.ru_maxrss;
}

// LoadsOrWarns accepts either result, for files where both outcomes count as right.
enum Outcome { Loads, Warns, LoadsOrWarns };

} // namespace

Q_DECLARE_METATYPE(Outcome)

// Broken, odd and hostile picture files: each one loads or warns, and nothing worse.
class tst_BadPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    // Shows the one file of the folder that the mask names; a small paint box keeps it quick.
    static void show(TKLauta &b, const QString &folder, const QString &mask)
    {
        // Resized before the mask and path are set, so a loaded picture fills 64x48.
        b.paintBox()->resize(64, 48);
        b.SetMaski(mask);
        b.SetPolku(folder + '/');
    }

    static void checkOutcome(const TKLauta &b, const BoxWatcher &boxes, Outcome expected)
    {
        // No box means the file loaded.
        const bool loaded = boxes.boxes.isEmpty();
        if (loaded) {
            QVERIFY2(expected != Warns, "loaded, but should have warned");
            QVERIFY(b.paintBox()->isEnabled());
            QCOMPARE(b.background().size(), QSize(64, 48));
            return;
        }
        QVERIFY2(expected != Loads, qPrintable(boxes.texts().join('|')));
        // A failed load shows exactly one box, with the fixed text and the title Warning.
        QCOMPARE(boxes.texts(), QStringList{PictureNotLoaded});
        QCOMPARE(boxes.boxes[0].title, QString("Warning"));
        QVERIFY(!b.paintBox()->isEnabled());
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(FDir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        writeFile("empty.bmp", QByteArray());

        QImage small(4, 3, QImage::Format_RGB32);
        small.fill(Qt::darkGreen);
        QVERIFY(small.save(FDir.filePath("locked.bmp"), "BMP"));
        // Empty permissions make the file unreadable except to root, a case hostileFiles handles
        // separately.
        QVERIFY(QFile::setPermissions(FDir.filePath("locked.bmp"), QFileDevice::Permissions()));
        QVERIFY(small.save(FDir.filePath("png.bmp"), "PNG"));

        // A real header whose width and height are made 60000: 10 GB if taken at its word.
        QVERIFY(small.save(FDir.filePath("huge.bmp"), "BMP"));
        QFile huge(FDir.filePath("huge.bmp"));
        QVERIFY(huge.open(QIODevice::ReadWrite));
        QByteArray bytes = huge.readAll();
        QVERIFY(bytes.size() > 26);
        // In the BMP header, the width sits at offset 18 and the height at 22, both little-endian.
        qToLittleEndian<qint32>(60000, bytes.data() + 18);
        qToLittleEndian<qint32>(60000, bytes.data() + 22);
        QVERIFY(huge.seek(0));
        QCOMPARE(huge.write(bytes), qint64(bytes.size()));
        huge.close();

        // A folder named like a picture must not be listed.
        QVERIFY(QDir(FDir.path()).mkdir("x.bmp"));
    }

    void bmpsuite_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Outcome>("expected");
        const QString root = qEnvironmentVariable("KELMOS_TESTDATA");
        const QDir suite(root + "/bmpsuite");
        if (root.isEmpty() || !suite.exists())
            QSKIP("no bmpsuite pictures: the shared test data is not beside the project (KELMOS_SHARED)");
        // Every picture in folder g must load; those in q and b may load or warn.
        const struct { const char *folder; Outcome outcome; } parts[] = {
            {"g", Loads}, {"q", LoadsOrWarns}, {"b", LoadsOrWarns}};
        int rows = 0;
        for (const auto &part : parts) {
            const QDir dir(suite.filePath(part.folder));
            for (const QString &name : dir.entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
                QTest::addRow("%s/%s", part.folder, qPrintable(name))
                    << dir.path() << name << part.outcome;
                ++rows;
            }
        }
        // Fewer than 90 rows means the suite lacks pictures.
        QVERIFY(rows >= 90);
    }

    void bmpsuite()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(Outcome, expected);
        BoxWatcher boxes;
        TKLauta b;
        show(b, folder, name);
        QCOMPARE(b.pictureNames(), QStringList{name});
        checkOutcome(b, boxes, expected);
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("0-byte file") << "empty.bmp" << true;
        QTest::newRow("unreadable file") << "locked.bmp" << true;
        QTest::newRow("PNG named .bmp") << "png.bmp" << true;
        QTest::newRow("header claims 60000x60000") << "huge.bmp" << true;
        QTest::newRow("folder named x.bmp") << "x.bmp" << false;
    }

    void hostileFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        // Root reads the locked file anyway, so the case reruns as an ordinary user and takes that
        // run's result.
        if (name == "locked.bmp" && ::geteuid() == 0) {
            const OrdinaryUserRun run = runAsOrdinaryUser();
            if (!run.skipReason.isEmpty())
                QSKIP(qPrintable(run.skipReason));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        if (name == "locked.bmp") {
            QFile probe(FDir.filePath(name));
            // Some users read the file despite its mode; the case is then skipped.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads the file in spite of its mode");
        }
        const long before = peakResidentKb();
        BoxWatcher boxes;
        TKLauta b;
        show(b, FDir.path(), name);
        QCOMPARE(b.pictureNames(), listed ? QStringList{name} : QStringList());
        checkOutcome(b, boxes, Warns);
        // Qt's guard against giant pictures stays on, and nothing near the claim was touched.
        QVERIFY(QImageReader::allocationLimit() > 0);
        // Growth must stay under 100 MB, far below the 10 GB the header claims.
        QVERIFY2(peakResidentKb() - before < 100 * 1024, "the process grew by more than 100 MB");
    }
};

QTEST_MAIN(tst_BadPictures)
#include "tst_BadPictures.moc"
