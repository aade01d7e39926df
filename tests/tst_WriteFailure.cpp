/*
 * Checks that a failing fsync leaves no written or half-written word database, both through the
 * kelmos-words build tool and through WordImport::prepareForGame. A temporary directory holds a
 * two-row tab-separated list written once in initTestCase. The tool run gets KELMOS_FAIL_FSYNC in
 * its own environment, while the game path sets it in this process only around the failing import.
 * Both paths must report the same Finnish error text, the tool adding the list's name before it.
 */
#include "WordImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// A word database whose sync to the disk fails is not written: kelmos-words exits 2 and the
// game says it in Finnish. The failure comes from a preloaded library (tests/support/FailingFsync.cpp)
// that makes fsync fail while KELMOS_FAIL_FSYNC is set.
class tst_WriteFailure : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    // The exact error text, compared character for character with the tool's standard error and
    // the game's report.
    static const char *reason() { return "Tietokantaan ei voi kirjoittaa: levyn lukeminen tai kirjoittaminen epäonnistui."; }

    // Returns the written path, or an empty string when the file cannot be opened; the callers
    // here ignore the result.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(FDir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(bytes);
        return f.fileName();
    }

    // Any "*.part" file left behind, hidden ones included, would be a partly written database; a
    // failed build must leave none.
    QStringList leftovers() const
    {
        return QDir(FDir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        // Without the preloaded library fsync never fails, so the run stops here instead of
        // failing later with a confusing mismatch.
        QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("kelmos_failing_fsync")),
                 "run through ctest, which preloads the failing fsync");
        // Two rows, so a successful import keeps 2.
        write(QStringLiteral("sanat.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
    }

    void kelmosWordsBuildExitsTwo_data()
    {
        QTest::addColumn<bool>("old");
        QTest::newRow("new database") << false;
        QTest::newRow("over an old one") << true;
    }

    void kelmosWordsBuildExitsTwo()
    {
        QFETCH(bool, old);
        const QString out = FDir.filePath(QStringLiteral("tulos.mdb"));
        // Removes the database left by the previous data row so "new database" starts without one.
        QFile::remove(out);
        if (old)
            write(QStringLiteral("tulos.mdb"), "vanha");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELMOS_FAIL_FSYNC"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(FDir.path());
        p.start(QStringLiteral(KELMOS_WORDS_TOOL), {QStringLiteral("build"), QStringLiteral("sanat.tsv"),
                                                    QStringLiteral("-o"), QStringLiteral("tulos.mdb")});
        // Waits up to 30 seconds for the tool to exit.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QStringLiteral("sanat.tsv: %1\n").arg(QString::fromUtf8(reason())));
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        // A new database must not appear, and an old one must still exist holding its old bytes
        // "vanha".
        QCOMPARE(QFile::exists(out), old);
        if (old) {
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("vanha"));
        }
        QCOMPARE(leftovers(), QStringList());
    }

    void gameSaysItInFinnish()
    {
        const QString dataDir = FDir.filePath(QStringLiteral("data"));
        // Set only around the first import and unset right after, so the second import below can
        // sync and succeed.
        qputenv("KELMOS_FAIL_FSYNC", "1");
        const WordImport::GameList failed = WordImport::prepareForGame(FDir.filePath(QStringLiteral("sanat.tsv")), dataDir);
        qunsetenv("KELMOS_FAIL_FSYNC");
        QVERIFY(failed.database.isEmpty());
        QCOMPARE(failed.report.exitCode(), 2);
        QCOMPARE(failed.report.error, QString::fromUtf8(reason()));
        // The failed import leaves no file at all in the data directory, hidden ones included.
        QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Hidden), QStringList());
        // With the disk well again the list imports.
        const WordImport::GameList again = WordImport::prepareForGame(FDir.filePath(QStringLiteral("sanat.tsv")), dataDir);
        QVERIFY(!again.database.isEmpty());
        QCOMPARE(again.report.kept, 2);
    }
};

QTEST_GUILESS_MAIN(tst_WriteFailure)
#include "tst_WriteFailure.moc"
