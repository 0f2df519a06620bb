// SPDX-License-Identifier: GPL-3.0-or-later
// The sleep inhibitor on private buses, against stand-ins of the desktop's
// services that record what they are asked and what is given back.
#include "platform/dbus_sleep_inhibitor.h"
#include "tests/support/fake_sleep_services.h"
#include "tests/support/private_bus.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QString reason = QStringLiteral("Программа запущена");

struct SleepInhibitorTest : testing::Test {
    PrivateBus sessionBus;
    PrivateBus systemBus;
    QStringList connectionNames;

    // Qt keeps named connections in a list of its own until they are disconnected by name. The
    // body runs before the members are destroyed, so the connections are dropped while both buses
    // still exist.
    ~SleepInhibitorTest() override
    {
        for (const QString &name : connectionNames)
            QDBusConnection::disconnectFromBus(name);
    }

    QDBusConnection connect(const std::string &address)
    {
        // connectToBus hands back the existing connection when a name is already in use, so each
        // call takes a new one from the count: bus0, bus1 and so on.
        connectionNames << QStringLiteral("bus%1").arg(connectionNames.size());
        return QDBusConnection::connectToBus(QString::fromStdString(address), connectionNames.back());
    }

    // Short answer limits: a silent service costs the test half a second.
    std::unique_ptr<DBusSleepInhibitor> makeInhibitor()
    {
        // The two connect calls may run in either order, so either bus may get the lower number;
        // nothing depends on which.
        return std::make_unique<DBusSleepInhibitor>(reason, connect(sessionBus.address()), connect(systemBus.address()),
                                                    500ms);
    }

    FakeSleepServices offer(const std::vector<std::string> &services)
    {
        return FakeSleepServices(sessionBus.address(), systemBus.address(), services);
    }

    // Gives late calls the time to arrive, so that their absence means something.
    static void settle() { waitUntil([] { return false; }, 1500ms); }
};

TEST_F(SleepInhibitorTest, TheFirstServiceThatAnswersHoldsOneRequestUntilItIsReleased)
{
    const QString portalAsked = QStringLiteral("portal Inhibit 12 ") + reason;
    const QString screenSaverAsked = QStringLiteral("screensaver Inhibit ") + reason;
    // whileHeld is the full list of calls expected after the holds, and released is what the
    // release adds to it.
    struct Case {
        const char *name;
        std::vector<std::string> services;
        QStringList whileHeld;
        QStringList released;
    };
    // The expected order is portal, screen saver, logind. In the last case the portal gives no
    // answer within the 500 ms limit, so its request is closed before the screen saver is asked.
    const Case cases[] = {
        {"the portal first", {"portal", "screensaver", "login"}, {portalAsked}, {"portal Close"}},
        {"the screen saver without a portal",
         {"screensaver", "login"},
         {screenSaverAsked},
         {"screensaver UnInhibit 7"}},
        {"logind keeps its lock while the descriptor is open",
         {"login"},
         {"login Inhibit sleep:idle " + reason + " block"},
         {"login released"}},
        {"a portal that never answers has its request closed and the next service asked",
         {"silent-portal", "screensaver"},
         {portalAsked, "portal Close", screenSaverAsked},
         {"screensaver UnInhibit 7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FakeSleepServices services = offer(c.services);
        const auto inhibitor = makeInhibitor();
        // Two holds come before any answer can be handled and a third once the expected calls are
        // in, so both a pending and a granted request are tested against being asked twice.
        inhibitor->hold();
        inhibitor->hold();
        ASSERT_TRUE(services.waitForCalls(c.whileHeld.size()));
        inhibitor->hold();
        // 1500 ms is three answer limits, enough for a wrongly repeated request to show.
        settle();
        EXPECT_EQ(services.calls(), c.whileHeld) << "\"Старт\" again keeps the one request";

        // One release ends all three holds: they are not counted.
        inhibitor->release();
        ASSERT_TRUE(services.waitForCalls(c.whileHeld.size() + c.released.size()));
        EXPECT_EQ(services.calls(), c.whileHeld + c.released);
    }
}

TEST_F(SleepInhibitorTest, ARequestReleasedBeforeItsAnswerIsGivenBackWhenTheAnswerComes)
{
    // The first service is asked at once, so the request is under way
    // when the release comes.
    const FakeSleepServices services = offer({"portal"});
    const auto inhibitor = makeInhibitor();
    // Nothing between these two lines runs the event loop, so the answer cannot be handled before
    // the release.
    inhibitor->hold();
    inhibitor->release();
    ASSERT_TRUE(services.waitForCalls(2));
    EXPECT_EQ(services.calls(), (QStringList{"portal Inhibit 12 " + reason, "portal Close"}));

    // Released and held again before the answer: the answer is kept.
    inhibitor->hold();
    inhibitor->release();
    inhibitor->hold();
    // The calls add up over the test: Inhibit and Close from the first part make two, and the
    // single new Inhibit makes three. A Close for the release in between would make four.
    ASSERT_TRUE(services.waitForCalls(3));
    settle();
    EXPECT_EQ(services.calls().size(), 3);
    inhibitor->release();
    ASSERT_TRUE(services.waitForCalls(4));
    EXPECT_EQ(services.calls().back(), "portal Close");
}

TEST_F(SleepInhibitorTest, WithNoServiceOrNoBusNothingIsHeldAndALaterServiceIsStillAsked)
{
    const auto inhibitor = makeInhibitor();
    inhibitor->hold();
    // Gives the requests to absent services time to fail, so that the release comes when nothing
    // is held or pending.
    settle();
    inhibitor->release();

    const FakeSleepServices services = offer({"screensaver"});
    // The same inhibitor is used again, so the earlier failure must not have made it give up on
    // services.
    inhibitor->hold();
    ASSERT_TRUE(services.waitForCalls(1));
    EXPECT_EQ(services.calls(), QStringList{"screensaver Inhibit " + reason});

    // Added to the list by hand, as this connection does not go through connect and the destructor
    // has to drop it too.
    connectionNames << QStringLiteral("nowhere");
    const QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "nowhere");
    ASSERT_FALSE(nowhere.isConnected());
    // With both buses dead, hold and release only have to return; there is no service to record a
    // call.
    DBusSleepInhibitor unconnected(reason, nowhere, nowhere, 500ms);
    unconnected.hold();
    unconnected.release();
}

} // namespace
