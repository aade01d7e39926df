#include "TerminationSignals.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <csignal>

namespace {

class CountingWindow : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

void (*handlerOf(int number))(int)
{
    struct sigaction now = {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

} // namespace

class tst_TerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalClosesTheWindow_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    // The window closes through its own close path, once, from the event loop.
    void signalClosesTheWindow()
    {
        QFETCH(int, number);
        CountingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TerminationSignals termination(&window);
        QVERIFY(termination.isInstalled());
        QSignalSpy received(&termination, &TerminationSignals::received);
        QCOMPARE(::raise(number), 0);
        // The handler itself does nothing more than write.
        QCOMPARE(window.closes, 0);
        QTRY_COMPARE(window.closes, 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), number);
    }

    // One at a time, and the earlier handlers come back when it goes.
    void earlierHandlersComeBack()
    {
        CountingWindow window;
        // QtTest has a handler of its own for SIGTERM.
        const auto before = handlerOf(SIGTERM);
        ::signal(SIGHUP, SIG_IGN);
        {
            TerminationSignals termination(&window);
            QVERIFY(termination.isInstalled());
            QVERIFY(handlerOf(SIGTERM) != before);
            QVERIFY(handlerOf(SIGHUP) != SIG_IGN);
            TerminationSignals second(&window);
            QVERIFY(!second.isInstalled());
        }
        QVERIFY(handlerOf(SIGTERM) == before);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        ::signal(SIGHUP, SIG_DFL);
        TerminationSignals again(&window);
        QVERIFY(again.isInstalled());
    }
};

QTEST_MAIN(tst_TerminationSignals)
#include "tst_TerminationSignals.moc"
