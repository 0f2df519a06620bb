// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/launched_program.h"

#include "bench/proc_stats.h"

#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

LaunchedProgram::LaunchedProgram(const QString &directory, const QStringList &command)
{
    m_x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x)) {
        xcb_disconnect(m_x);
        throw std::runtime_error("no X display to watch windows on (is DISPLAY set?)");
    }
    ::fcntl(xcb_get_file_descriptor(m_x), F_SETFD, FD_CLOEXEC);
    // Top-level windows are the root's children: their mapping is reported
    // to whoever watches the root's substructure. The mask must be in force
    // before the program starts, hence the round trip.
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(m_x, xcb_change_window_attributes_checked(m_x, screen->root, XCB_CW_EVENT_MASK, &mask)));

    // Everything the child needs is prepared here: after fork only
    // async-signal-safe calls are allowed.
    const QByteArray dir = QFile::encodeName(directory);
    std::vector<QByteArray> args;
    for (const QString &arg : command)
        args.push_back(QFile::encodeName(arg));
    // The program is started in another directory: a relative path would miss.
    args.front() = QFile::encodeName(QFileInfo(command.front()).absoluteFilePath());
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    m_started = Clock::now();
    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        if (::chdir(dir.constData()) != 0)
            ::_exit(126);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        // The program is to start with the descriptors it would have anyway.
        if (devNull > STDERR_FILENO)
            ::close(devNull);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

LaunchedProgram::~LaunchedProgram()
{
    if (m_pid > 0)
        terminate();
    xcb_disconnect(m_x);
}

namespace {

// WNOWAIT leaves the child to be reaped by terminate(), which wants its usage.
std::optional<int> endStatus(pid_t pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return info.si_status;
    return std::nullopt;
}

} // namespace

bool LaunchedProgram::ended() const
{
    return endStatus(m_pid).has_value();
}

void LaunchedProgram::checkRunning() const
{
    if (const std::optional<int> status = endStatus(m_pid))
        throw std::runtime_error("the program ended by itself (status " + std::to_string(*status) + ")");
}

void LaunchedProgram::pump(Clock::time_point until, bool untilWindow)
{
    for (;;) {
        while (const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_poll_for_event(m_x), &std::free}) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            // Stamped as the event arrives: the wait below is woken by it.
            if (!m_firstWindowMs) {
                m_firstWindow = reinterpret_cast<const xcb_map_notify_event_t *>(event.get())->window;
                m_firstWindowMs = std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
                m_peakAtWindowKiB = peakResidentKiB(m_pid);
            }
            ++m_windows;
        }
        if (xcb_connection_has_error(m_x))
            throw std::runtime_error("lost the X display");
        checkRunning();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || (untilWindow && m_firstWindowMs))
            return;
        // Woken at least every 50 ms, so that a program that ends is noticed.
        pollfd fd{xcb_get_file_descriptor(m_x), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<long long>(left, 50)));
    }
}

double LaunchedProgram::waitForWindow(std::chrono::milliseconds limit)
{
    pump(m_started + limit, true);
    if (!m_firstWindowMs)
        throw std::runtime_error("no window within " + std::to_string(limit.count()) + " ms");
    return *m_firstWindowMs;
}

void LaunchedProgram::wait(std::chrono::milliseconds duration)
{
    pump(Clock::now() + duration, false);
}

long LaunchedProgram::terminate()
{
    ::kill(m_pid, SIGTERM);
    // A program stuck past its end (on a sound server that never answers)
    // must not hold the benchmark with it.
    for (int look = 0; look < 3000 && !ended(); ++look)
        ::usleep(10'000);
    ::kill(m_pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(m_pid, &status, 0, &usage);
    m_pid = -1;
    return usage.ru_maxrss;
}
