// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end_requests.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array endSignals{SIGTERM, SIGHUP, SIGINT};

// The handler may only do what is safe inside a signal: it writes one byte
// to a socket that the event loop watches, and all the work happens there.
int wakeFds[2] = {-1, -1};

void onEndSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a request; a lost byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : endSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

EndRequests::EndRequests(QGuiApplication &application)
{
    Q_ASSERT(wakeFds[0] < 0);
    // Qt hands the session manager's "die" to the application as a quit
    // event, on which it closes the windows one by one, and a window may
    // refuse: a save that fails shows its box and keeps the window open, so
    // the program would outlive the session. The quit is taken here instead,
    // and the close steps run on the way out as for the signals.
    application.installEventFilter(this);
    // Without the socket (no descriptors left) the signals keep their
    // default action and end the program at once, as they always could.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wakeFds) != 0)
        return;
    m_notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::drain);
    setHandler(onEndSignal);
}

EndRequests::~EndRequests()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    delete m_notifier;
    for (int &fd : wakeFds) {
        ::close(fd);
        fd = -1;
    }
}

bool EndRequests::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
        return QObject::eventFilter(watched, event);
    emit requested();
    return true;
}

void EndRequests::drain()
{
    std::array<char, 64> bytes;
    while (::read(wakeFds[0], bytes.data(), bytes.size()) > 0) {
    }
    emit requested();
}
