#include "GameWindowFixture.h"
#include "Lautha.h"
#include "TestSupport.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

// The title and the score show whole in their labels, in the project's faces or in
// whatever stands in for them: run once with the fonts installed and once with fontconfig
// limited to DejaVu (FONTCONFIG_FILE). A screenshot of each label has its ink clear of
// every edge, while the label keeps its stored place and size.
class tst_TitleFit : public QObject, private GameWindowFixture
{
    Q_OBJECT

private:
    static bool red(QRgb c) { return qRed(c) > 128 && qGreen(c) < 96 && qBlue(c) < 96; }
    static bool yellow(QRgb c) { return qRed(c) > 128 && qGreen(c) > 128 && qBlue(c) < 96; }

private slots:
    void initTestCase()
    {
        QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName()));
        makeWordDb(dbPath(), "kelmos", {{"kissa", "katt", "cat"}});
        QVERIFY(addPicture("a.bmp", Qt::darkBlue));
        enterPictures();
        F = std::make_unique<TFormTesti>();
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F.get()));
        for (QLabel *label : {F->Label2, F->LabelScore})
            qInfo("%s: %s %d px", qPrintable(label->objectName()), qPrintable(QFontInfo(label->font()).family()),
                  label->font().pixelSize());
    }

    void cleanupTestCase()
    {
        F.reset();
        leavePictures();
        QFile::remove(dbPath());
    }

    // Under the DejaVu-only configuration the stand-in is really in play.
    void faces()
    {
        const bool dejavuOnly = qEnvironmentVariableIsSet("FONTCONFIG_FILE");
        for (QLabel *label : {F->Label2, F->LabelScore}) {
            const QString used = QFontInfo(label->font()).family();
            if (dejavuOnly)
                QVERIFY2(used.startsWith("DejaVu"), qPrintable(used));
            else if (used == label->font().family())
                QCOMPARE(label->font().pixelSize(), 64);
        }
    }

    void wholeInItsLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");
        QTest::newRow("title") << "Label2" << "Kelmos " << QRect(696, 16, 225, 73);
        QTest::newRow("score 0") << "LabelScore" << "0" << QRect(400, 80, 247, 78);
        QTest::newRow("score of seven digits") << "LabelScore" << "8888888" << QRect(400, 80, 247, 78);
        QTest::newRow("score 4711") << "LabelScore" << "4711" << QRect(400, 80, 247, 78);
    }
    void wholeInItsLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        auto *l = F->findChild<QLabel *>(label);
        QVERIFY(l);
        const QString was = l->text();
        l->setText(text);
        const QImage shot = l->grab().toImage();
        l->setText(was);
        QCOMPARE(l->geometry(), place);
        const std::function<bool(QRgb)> ink = label == "Label2" ? red : yellow;
        int inked = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (!ink(shot.pixel(x, y)))
                    continue;
                ++inked;
                const bool edge = x == 0 || x == shot.width() - 1 || y == 0 || y == shot.height() - 1;
                QVERIFY2(!edge, qPrintable(QString("ink at %1, %2").arg(x).arg(y)));
            }
        }
        // Something was drawn: a text that fell out of the label entirely fails too.
        QVERIFY(inked > 100);
    }
};

QTEST_MAIN(tst_TitleFit)
#include "tst_TitleFit.moc"
