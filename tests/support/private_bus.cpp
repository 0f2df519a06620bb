// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/private_bus.h"

#include "tests/support/wait.h"

#include <QFileInfo>

#include <stdexcept>

// Starts dbus-daemon on a socket in the scratch directory and returns once the socket file exists;
// an early exit, or 30 seconds without the file, throws.
PrivateBus::PrivateBus()
{
    const QString socket = m_dir.filePath(QStringLiteral("bus"));
    m_address = "unix:path=" + socket.toStdString();
    // With --nofork the daemon stays the child itself, so its exit code tells of its end.
    m_daemon = std::make_unique<ChildProcess>(ChildProcess::Options{
        .arguments = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address}});
    if (!waitUntil([&] { return QFileInfo(socket).exists() || m_daemon->exitCode(); }, std::chrono::seconds(30))
        || m_daemon->exitCode())
        throw std::runtime_error("the private D-Bus daemon did not start");
}
