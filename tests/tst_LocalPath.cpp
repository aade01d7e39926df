#include "LocalPath.h"

#include <QtTest>

// File names as bytes: any name comes back byte for byte, and a UTF-8 name is the text
// Qt would make of it.
class tst_LocalPath : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("/tmp/sanat.tsv") << QStringLiteral("/tmp/sanat.tsv");
        QTest::newRow("utf-8") << QByteArray("/tmp/s\xc3\xa4n\xc3\xa4t \xf0\x9f\x90\xb1.txt")
                               << QString::fromUtf8("/tmp/sänät 🐱.txt");
        // A byte that is not UTF-8 travels as a lone surrogate.
        const auto b = [](uchar byte) { return QString(QChar(char16_t(0xDC00 + byte))); };
        QTest::newRow("latin-1 byte") << QByteArray("/tmp/s\xe4n\xe4t.txt") << "/tmp/s" + b(0xE4) + "n" + b(0xE4) + "t.txt";
        QTest::newRow("0xff") << QByteArray("a\xff") << "a" + b(0xFF);
        QTest::newRow("cut sequence at the end") << QByteArray("a\xc3") << "a" + b(0xC3);
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << "a" + b(0xC0) + b(0xAF);
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << b(0xED) + b(0xA0) + b(0x80);
        QTest::newRow("valid after invalid") << QByteArray("\xff\xc3\xa4") << b(0xFF) + QString::fromUtf16(u"\u00E4");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString name = LocalPath::fromBytes(bytes);
        QCOMPARE(name, text);
        QCOMPARE(LocalPath::toBytes(name), bytes);
    }
};

QTEST_GUILESS_MAIN(tst_LocalPath)
#include "tst_LocalPath.moc"
