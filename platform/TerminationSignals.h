#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// SIGTERM and SIGHUP end the program as closing its main window does, so that whatever
// the window does on closing is done: the handler only writes the signal's number to a
// socket pair, and the event loop closes the window and ends. One is installed at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget *window, QObject *parent = nullptr);
    // The handlers there were before come back.
    ~TerminationSignals() override;

    bool isInstalled() const { return FNotifier != nullptr; }

signals:
    // Before the window closes.
    void received(int signal);

private:
    void receive();

    QPointer<QWidget> FWindow;
    QSocketNotifier *FNotifier = nullptr;
};
