#include "Help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

// The help viewer: beside the window that asks, closed by Escape, and the keyboard back in
// that window's input line afterwards.
class tst_Help : public QObject
{
    Q_OBJECT

private:
    static QString helpPath() { return QCoreApplication::applicationDirPath() + "/kelmos.hlp"; }

    static QTextBrowser *viewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *browser = qobject_cast<QTextBrowser *>(w); browser && browser->isVisible())
                return browser;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QFile file(helpPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Kelmos – ohje</title></head><body>"
                   "<h1><a name=\"Kelmoksen_sisallysluettelo\"></a>Kelmos</h1></body></html>");
    }

    void cleanupTestCase() { QFile::remove(helpPath()); }

    // The shipped help: every link of its contents leads to a section, and the player's own
    // lists have one.
    void shippedHelpLinks()
    {
        QFile file(KELMOS_HELP);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QRegularExpression link("href=\"#([^\"]+)\"");
        QStringList targets;
        for (auto it = link.globalMatch(text); it.hasNext();)
            targets << it.next().captured(1);
        QVERIFY(targets.contains("omat"));
        for (const QString &target : targets)
            QVERIFY2(text.contains(QString("<a name=\"%1\">").arg(target)), qPrintable(target));
        QVERIFY(text.contains(QString::fromUtf8("<h2><a name=\"omat\"></a>Omat sanalistat</h2>")));
    }

    void missingFile()
    {
        Help::setHelpFile("eiole.hlp");
        QVERIFY(!Help::showTopic("Kelmoksen_sisallysluettelo"));
        QVERIFY(!viewer());
    }

    void besideAndBack()
    {
        // A small game window in the top-left of the offscreen platform's screen.
        QWidget game;
        auto *layout = new QVBoxLayout(&game);
        auto *other = new QPushButton("toinen", &game);
        auto *input = new QLineEdit(&game);
        layout->addWidget(other);
        layout->addWidget(input);
        game.setGeometry(20, 20, 120, 100);
        game.show();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
        input->setFocus();
        QCOMPARE(QApplication::focusWidget(), input);

        Help::setHelpFile("KELMOS.HLP");
        QVERIFY(Help::showTopic("Kelmoksen_sisallysluettelo"));
        QTextBrowser *help = viewer();
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), QString::fromUtf8("Kelmos – ohje"));
        QVERIFY(!help->frameGeometry().intersects(game.frameGeometry()));
        QCOMPARE(help->frameGeometry().left(), game.frameGeometry().right() + 1);
        QVERIFY(QTest::qWaitForWindowActive(help));

        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer(), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &game, 2000);
        QCOMPARE(QApplication::focusWidget(), input);
    }
};

QTEST_MAIN(tst_Help)
#include "tst_Help.moc"
