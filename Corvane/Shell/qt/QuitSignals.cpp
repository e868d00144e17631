/*
 * Turns SIGTERM and SIGINT into a call of onQuit_ on the Qt loop. The handler writes a byte into
 * one end of a socket pair, and a notifier on the other end reads it and makes the call, since
 * little else is allowed inside a signal handler.
 */
#include "Shell/qt/QuitSignals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include <QSocketNotifier>

namespace corvane {

namespace {

int pipeEnds[2] = {-1, -1};

// Only writes a byte: the rest happens on the Qt loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent) : QObject(parent), onQuit_(std::move(onQuit)) {
    // Without the pair no handler is installed, and both signals keep the action they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Takes one byte per activation, so the notifier does not fire again for a signal already
        // handled.
        [[maybe_unused]] const auto got = ::read(pipeEnds[1], &byte, 1);
        onQuit_();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace corvane
