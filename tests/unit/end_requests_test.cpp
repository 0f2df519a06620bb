// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end_requests.h"
#include "tests/support/wait.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// Raises each of three end signals at the process itself and expects EndRequests to report it
// once, from the event loop, not from within raise().
TEST(EndRequests, EachEndSignalArrivesOnTheEventLoopAndTheDefaultsComeBackAfter)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        {
            EndRequests requests(*qGuiApp);
            int received = 0;
            QObject::connect(&requests, &EndRequests::requested, [&] { ++received; });
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_EQ(received, 0) << "nothing runs inside the signal handler";
            EXPECT_TRUE(waitUntil([&] { return received == 1; }, 10s));
        }
        // The inner scope has closed by now, so this reads the handler that the object's
        // destructor left.
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL);
    }
}

} // namespace
