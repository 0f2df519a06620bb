// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/child_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

// A D-Bus daemon of the test's own, set up as a session bus, listening in a
// scratch directory; it ends with the object.
class PrivateBus {
public:
    PrivateBus(); // throws std::runtime_error
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // For DBUS_SESSION_BUS_ADDRESS, DBUS_SYSTEM_BUS_ADDRESS or connectToBus.
    const std::string &address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    std::string m_address;
    std::unique_ptr<ChildProcess> m_daemon;
};
