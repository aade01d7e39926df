#pragma once

#include <QObject>
#include <QTimer>

// A timer that ticks only while it is enabled and its interval is positive. A QTimer
// with interval 0 would fire continuously; here 0 means no ticks at all.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject *owner = nullptr);

    int interval() const { return FInterval; }
    void setInterval(int ms);
    bool isEnabled() const { return FEnabled; }
    void setEnabled(bool on);
    bool isTicking() const { return FTimer.isActive(); }

signals:
    void timeout();

private:
    void apply();

    QTimer FTimer;
    int FInterval = 1000;
    bool FEnabled = true;
};
