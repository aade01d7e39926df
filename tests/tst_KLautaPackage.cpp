#include "KLauta.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The board as the designer plug-in builds it: DbName a directory, TableName a file in it.
class tst_KLautaPackage : public QObject
{
    Q_OBJECT

private slots:
    void newBoard()
    {
        TKLauta b;
        QCOMPARE(b.TableName(), QString("kelmos.db"));
        QCOMPARE(b.DbName(), QString());
    }

    void tableNamedAfterTheFile()
    {
        QTemporaryDir dir;
        makeWordDb(dir.filePath("sanat.db"), "sanat", {{"kuu", "måne", "moon"}});
        TKLauta b;
        b.SetDbName(dir.path());
        b.SetKTableName("sanat.db");
        b.SetKieli(1);
        b.SetTableActive(true);
        QCOMPARE(b.OtaSolu(), QString::fromUtf8("måne"));
    }

    void emptyDbNameIsTheWorkingDirectory()
    {
        QTemporaryDir dir;
        makeWordDb(dir.filePath("kelmos.db"), "kelmos", {{"kuu", "måne", "moon"}});
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        TKLauta b;
        b.SetTableActive(true);
        QDir::setCurrent(before);
        QCOMPARE(b.OtaSolu(), QString("kuu"));
    }

    // Inside the designer an error must not leave a writer: it is shown, and the writer returns.
    void failedOpeningIsReported()
    {
        QTemporaryDir dir;
        BoxWatcher boxes;
        TKLauta b;
        b.SetDbName(dir.path());
        b.SetTableActive(true);
        QVERIFY(b.TableActive());
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, QString("Warning"));
        QVERIFY(boxes.boxes.at(0).text.contains("kelmos.db"));
    }
};

QTEST_MAIN(tst_KLautaPackage)
#include "tst_KLautaPackage.moc"
