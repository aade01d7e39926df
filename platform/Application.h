#pragma once

#include <QApplication>

// The game's application object. Every handler guards itself; notify() is only the
// backstop for an error that some forgotten path lets out.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
