// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminationSignals.h"

#include "platform/file/RemovedOnSignal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace sonavik {

namespace {

// Carries a signal out of its handler through a pipe: writeToPipe puts in a byte, the notifier
// sees the read end and takeSignal empties it before calling back. Pipe and flag are global
// because a handler is passed no object.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_signalled{false};

void writeToPipe(int signal)
{
    // A second signal ends a program that no longer reaches its loop, but
    // takes a half-written save's hidden file with it.
    if (g_signalled.exchange(true)) {
        sonavik::removeHeldFilesAndEnd(signal);
        return;
    }
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    // Without a pipe no handler is installed, so the signals keep their earlier action.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::takeSignal);
    setHandler(writeToPipe, SA_RESTART);
}

TerminationSignals::~TerminationSignals()
{
    // Comes before the closing, so that a later signal cannot write to a closed descriptor.
    setHandler(SIG_DFL, 0);
    delete m_notifier;
    for (int& end : g_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TerminationSignals::takeSignal()
{
    char bytes[16];
    // O_NONBLOCK ends this loop: read gives -1 once the pipe is empty, where a blocking one would
    // hang.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {}
    m_onSignal();
}

} // namespace sonavik
