/*
 * Uses a pipe to turn the two signals into received: the handler writes the signal number as one
 * byte to the write end, and a QSocketNotifier on the read end calls readPipe in the event loop.
 */
#include "app/endsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onEndSignal(int signalNumber)
{
    // errno is saved and restored because write may change it under the code the signal
    // interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals &EndSignals::instance()
{
    static EndSignals *const one = new EndSignals; // lives as long as the process
    return *one;
}

EndSignals::EndSignals()
{
    // If the pipe cannot be made, no handler is installed and received is never emitted.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void EndSignals::readPipe()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop empties every queued byte and stops as soon as the
    // pipe is empty.
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit received(byte);
}
