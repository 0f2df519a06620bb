// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QTest>

#include <thread>

// Polls the condition, trying it before the clock is read, so one that already holds succeeds even
// with no time left. Between tries it lets Qt handle events for 10 ms, or sleeps 5 ms without an
// application.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (QCoreApplication::instance())
            QTest::qWait(10);
        else
            std::this_thread::sleep_for(5ms);
    }
    return true;
}
