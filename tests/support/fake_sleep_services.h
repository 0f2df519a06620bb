// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/child_process.h"

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The stand-in sleep services (fake_sleep_services_main.cpp) on the given
// buses, offering the named ones; what they were asked, line by line.
class FakeSleepServices {
public:
    FakeSleepServices(const std::string &sessionBus, const std::string &systemBus,
                      const std::vector<std::string> &services); // throws std::runtime_error

    // Every request and release so far, oldest first.
    QStringList calls() const;
    // Waits (events running) until that many have come.
    bool waitForCalls(qsizetype count, std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

private:
    QStringList output() const;

    QTemporaryDir m_dir;
    std::unique_ptr<ChildProcess> m_process;
};
