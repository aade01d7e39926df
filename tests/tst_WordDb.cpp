#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QtTest>

// The shipped word database against the word list it is built from.
class tst_WordDb : public QObject
{
    Q_OBJECT

private:
    QVector<QStringList> FList;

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
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
        db.setDatabaseName(QStringLiteral(KELMOS_DATABASE));
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(db.open());
    }

    void rowsInTheListsOrder()
    {
        QVERIFY(FList.size() >= 1500);
        QSqlQuery q("SELECT * FROM kelmos ORDER BY rowid");
        QCOMPARE(q.record().count(), 3);
        int row = 0;
        while (q.next()) {
            QVERIFY(row < FList.size());
            for (int c = 0; c < 3; ++c)
                QCOMPARE(q.value(c).toString(), FList.at(row).at(c).normalized(QString::NormalizationForm_C));
            ++row;
        }
        QCOMPARE(row, FList.size());
    }

    void textColumnsWithoutDuplicates()
    {
        QSqlQuery types("SELECT COUNT(*) FROM kelmos WHERE typeof(suomi) <> 'text' "
                        "OR typeof(svenska) <> 'text' OR typeof(english) <> 'text'");
        QVERIFY(types.next());
        QCOMPARE(types.value(0).toInt(), 0);
        QSqlQuery distinct("SELECT COUNT(*) FROM (SELECT DISTINCT lower(suomi), lower(svenska), "
                           "lower(english) FROM kelmos)");
        QVERIFY(distinct.next());
        QCOMPARE(distinct.value(0).toInt(), FList.size());
    }
};

QTEST_GUILESS_MAIN(tst_WordDb)
#include "tst_WordDb.moc"
