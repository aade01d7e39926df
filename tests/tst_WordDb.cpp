/*
 * Reads the tab-separated word list and opens the shipped database read-only in initTestCase,
 * before any check uses them. The checks then require the database rows to match the list in the
 * same order, after composing to NFC. They also require every column to be text and no two rows to
 * match once lowercased.
 */
#include "SqliteDatabase.h"
#include "TestSupport.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

// The shipped word database against the word list it is built from.
class tst_WordDb : public QObject
{
    Q_OBJECT

private:
    // List rows split on tabs; blank and #-prefixed lines are skipped, so the indexes match the
    // database rows.
    QVector<QStringList> FList;
    SqliteDatabase FDb;

    qint64 count(const QString &sql)
    {
        SqliteStatement query = FDb.prepare(sql);
        // Gives the first column of the first result row, or -1 when there is no row, which no
        // COUNT result can equal.
        return query.step() == SqliteStatement::Row ? query.int64(0) : -1;
    }

private slots:
    void initTestCase()
    {
        QFile list(QStringLiteral(KELMOS_WORDS));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&list);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                FList.append(line.split('\t'));
        }
        QVERIFY(FDb.open(QStringLiteral(KELMOS_DATABASE), SqliteDatabase::ReadOnly));
    }

    void rowsInTheListsOrder()
    {
        QVERIFY(FList.size() >= 1500);
        const QVector<QStringList> rows = readWordDb(QStringLiteral(KELMOS_DATABASE));
        QCOMPARE(rows.size(), FList.size());
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rows.at(row).size(), 3);
            for (int c = 0; c < 3; ++c)
                QCOMPARE(rows.at(row).at(c), FList.at(row).at(c).normalized(QString::NormalizationForm_C));
        }
    }

    void textColumnsWithoutDuplicates()
    {
        QCOMPARE(count("SELECT COUNT(*) FROM kelmos WHERE typeof(suomi) <> 'text' "
                       "OR typeof(svenska) <> 'text' OR typeof(english) <> 'text'"),
                 0);
        // Distinct lowercased triples equal the list's row count only when no two rows match after
        // lowercasing.
        QCOMPARE(count("SELECT COUNT(*) FROM (SELECT DISTINCT lower(suomi), lower(svenska), "
                       "lower(english) FROM kelmos)"),
                 FList.size());
    }
};

QTEST_GUILESS_MAIN(tst_WordDb)
#include "tst_WordDb.moc"
