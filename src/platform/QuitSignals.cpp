/*
 * Turns quit signals into a Qt signal by the self-pipe pattern. A handler writes the signal number
 * as one byte into one end of a socket pair, and a QSocketNotifier on the other end reads it on
 * the event loop. catchEarly installs the handlers once, and bytes written before the object
 * exists wait in the socket until its notifier reads them.
 */
#include "platform/QuitSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The write end is all a signal handler may touch: a handler can only write a byte (async-signal-safe).
int pipeEnds[2] = {-1, -1};
constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onQuitSignal(int signal) {
    const int saved = errno;
    // Signal numbers fit in one byte. errno is restored because write may change it under the
    // interrupted code.
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t put = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}
} // namespace

void QuitSignals::catchEarly() {
    if (pipeEnds[0] >= 0) {
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return; // the signals keep their default action
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the handler interrupts rather than failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : handled) {
        ::sigaction(s, &action, nullptr);
    }
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    catchEarly();
    if (pipeEnds[0] < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
}

QuitSignals::~QuitSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : handled) {
        ::sigaction(s, &action, nullptr);
    }
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Resetting the ends lets a later catchEarly set everything up again.
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readSignal() {
    unsigned char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) == 1) {
        emit quitRequested(byte);
    }
}
