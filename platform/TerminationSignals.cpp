#include "TerminationSignals.h"

#include "Guard.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP};
constexpr int HandledCount = int(sizeof(Handled) / sizeof(Handled[0]));

// The handler's end is [0], the event loop's [1].
int Pair[2] = {-1, -1};
struct sigaction Earlier[HandledCount];

extern "C" void onTerminationSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full socket means a close is on its way already.
    [[maybe_unused]] const ssize_t written = ::write(Pair[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QWidget *window, QObject *parent)
    : QObject(parent), FWindow(window)
{
    if (Pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pair) != 0)
        return;
    FNotifier = new QSocketNotifier(Pair[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TerminationSignals::receive);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < HandledCount; ++i)
        ::sigaction(Handled[i], &action, &Earlier[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!FNotifier)
        return;
    for (int i = 0; i < HandledCount; ++i)
        ::sigaction(Handled[i], &Earlier[i], nullptr);
    delete FNotifier;
    for (int &end : Pair) {
        ::close(end);
        end = -1;
    }
}

void TerminationSignals::receive()
{
    unsigned char byte = 0;
    unsigned char last = 0;
    while (::read(Pair[1], &byte, 1) == 1)
        last = byte;
    if (last == 0)
        return;
    emit received(last);
    guarded([this] {
        if (FWindow)
            FWindow->close();
    });
    // A box open at that moment runs an event loop of its own: every loop ends.
    QCoreApplication::quit();
}
