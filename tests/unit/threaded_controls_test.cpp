/*
 * Checks the controls that pass media and volume calls to a worker thread and return at once. A
 * gate in the fake device holds the worker, so a test can pile up requests, see what the control
 * says meanwhile, and then let the worker go. settle() waits for it to catch up and delivers its
 * queued answers on the test's thread. The cases cover the order of calls, answers that came too
 * late, and ending a worker that finishes in time or is stuck.
 */
#include "platform/threaded_media_control.h"
#include "platform/threaded_volume_control.h"
#include "tests/support/gated_fakes.h"
#include "tests/support/qt_printers.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// Generous: these wait for progress, never judge speed.
constexpr auto progressLimit = 10s;

// Waits until the worker has got through everything asked of it so far and
// takes the answers it sent meanwhile: they were queued before the worker
// got here.
template <typename Control>
bool settle(Control &control)
{
    // Shared with the queued task: after a timeout this function returns while the task may still
    // run and set the promise.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    control.runInTurn([reached] { reached->set_value(); });
    if (done.wait_for(progressLimit) != std::future_status::ready)
        return false;
    // The answers wait as posted events of this thread; nothing else here delivers them.
    QCoreApplication::sendPostedEvents();
    return true;
}

// Without this wait, an empty call list could merely mean that the worker had not started yet.
bool heldAtGate(const Gate &gate, int arrivals = 1)
{
    return waitUntil([&] { return gate.arrivals() >= arrivals; }, progressLimit);
}

class ThreadedMediaControlTest : public testing::Test {
protected:
    // Read through withFake() because the worker's calls fill the list on another thread; the
    // caller gets a copy.
    QStringList calls()
    {
        return device->withFake([](FakeMediaDevice &fake) { return fake.calls; });
    }
    void failOpening(const QString &fileName)
    {
        device->withFake([&](FakeMediaDevice &fake) { fake.failures[fileName] = QStringLiteral("Not a sound file."); });
    }

    // The order of these members matters: control is built on device, and failures listens to
    // control. They are destroyed in reverse.
    std::shared_ptr<GatedMediaDevice> device = std::make_shared<GatedMediaDevice>();
    ThreadedMediaControl control{device};
    QSignalSpy failures{&control, &MediaControl::openFailed};
};

TEST_F(ThreadedMediaControlTest, CallsReturnWhileTheDeviceIsHeldAndReachItInTheOrderAsked)
{
    // Closed before the first request, so the worker gets no further than the first open.
    device->gate.close();
    control.open(QStringLiteral("a.wav"));
    control.play();
    control.stop();
    control.close();
    control.open(QStringLiteral("b.wav"));
    control.play();
    // True before the device has opened anything: the control answers from what was asked of it.
    EXPECT_TRUE(control.isOpen());
    ASSERT_TRUE(heldAtGate(device->gate));
    EXPECT_EQ(calls(), QStringList());

    device->gate.open();
    ASSERT_TRUE(settle(control));
    EXPECT_EQ(calls(), (QStringList{"open a.wav", "play", "stop", "close", "open b.wav", "play"}));
}

TEST_F(ThreadedMediaControlTest, PlayAskedWhileOpeningStartsOnceTheFileIsReady)
{
    device->gate.close();
    control.open(QStringLiteral("a.wav"));
    control.play();
    ASSERT_TRUE(heldAtGate(device->gate));
    EXPECT_EQ(control.position(), 0);
    // An open still under way has an unknown length, which differs from the 0 of a closed control.
    EXPECT_EQ(control.length(), MediaControl::unknownLength);

    device->gate.open();
    ASSERT_TRUE(settle(control));
    EXPECT_EQ(calls(), (QStringList{"open a.wav", "play"}));
    EXPECT_TRUE(control.isOpen());
    EXPECT_EQ(control.length(), 5000);
}

TEST_F(ThreadedMediaControlTest, OpenFailureIsReportedOnceAndClosesTheControl)
{
    failOpening(QStringLiteral("bad.wav"));
    control.open(QStringLiteral("bad.wav"));
    control.play();
    ASSERT_TRUE(settle(control));
    // A second round, so that a repeated report would be counted below.
    ASSERT_TRUE(settle(control)); // any further answer is in as well

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0), (QVariantList{QStringLiteral("bad.wav"), QStringLiteral("Not a sound file.")}));
    EXPECT_FALSE(control.isOpen());
    EXPECT_EQ(control.position(), 0);
    EXPECT_EQ(control.length(), 0);
}

// What a file still had to report once a later open() or close() was asked.
TEST_F(ThreadedMediaControlTest, AnswersToASupersededOpenChangeNothing)
{
    struct Case {
        const char *name;
        bool firstFails;
        bool thenOpen; // else close
    };
    for (const Case &c : {Case{"failure, then close", true, false}, Case{"failure, then open", true, true},
                          Case{"length, then close", false, false}}) {
        SCOPED_TRACE(c.name);
        // The spy serves all cases, so the reports of an earlier one must not count.
        failures.clear();
        failOpening(QStringLiteral("bad.wav"));
        // Held here, the first open cannot be answered before the request that supersedes it is
        // made.
        device->gate.close();
        control.open(QString::fromLatin1(c.firstFails ? "bad.wav" : "good.wav"));
        if (c.thenOpen)
            control.open(QStringLiteral("good.wav"));
        else
            control.close();
        device->gate.open();
        ASSERT_TRUE(settle(control));

        EXPECT_EQ(failures.count(), 0);
        // With "failure, then open" the late failure of bad.wav must not close good.wav, which
        // stays open with length 5000. In the other two cases the control stays closed with length
        // 0.
        EXPECT_EQ(control.isOpen(), c.thenOpen);
        EXPECT_EQ(control.length(), c.thenOpen ? 5000 : 0);
        // The next case has to start from a closed control with no answers under way.
        control.close();
        ASSERT_TRUE(settle(control));
    }
}

// A watcher takes position reaching length for the end of the play: the
// end of the play before must never be taken for the new one's.
TEST_F(ThreadedMediaControlTest, PositionReportedBeforeAPlayIsNotTakenAfterIt)
{
    control.open(QStringLiteral("a.wav"));
    control.play();
    ASSERT_TRUE(settle(control));
    // Puts the fake at its end, 5000, which the answer to the stop then brings to the control.
    device->withFake([](FakeMediaDevice &fake) { fake.finish(); });
    control.stop();
    ASSERT_TRUE(settle(control));
    ASSERT_EQ(control.position(), 5000);
    control.stop();
    // This stop's answer, the end again, waits in the queue: nothing takes
    // it yet.
    std::promise<void> reached;
    // Waits as settle() does but leaves the posted events alone; settle() would deliver the very
    // answer that has to stay queued.
    control.runInTurn([&reached] { reached.set_value(); });
    ASSERT_EQ(reached.get_future().wait_for(progressLimit), std::future_status::ready);

    // With the worker held, the device cannot report on the new play, so the 0 below must come
    // from the control itself.
    device->gate.close();
    device->withFake([](FakeMediaDevice &fake) { fake.positionMs = 0; });
    control.play();
    EXPECT_EQ(control.position(), 0);
    // Delivers the old 5000 only now, after play(); taken as current, it would look like the end
    // of the new play.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(control.position(), 0);

    device->gate.open();
    ASSERT_TRUE(settle(control));
    EXPECT_EQ(control.position(), 0);
    EXPECT_EQ(control.length(), 5000);
}

TEST_F(ThreadedMediaControlTest, PositionFollowsTheDeviceWhileAFileIsOpen)
{
    control.open(QStringLiteral("a.wav"));
    control.play();
    ASSERT_TRUE(settle(control));
    // Set in the fake with no call on the control, so the control has to pick up the new position
    // unasked.
    device->withFake([](FakeMediaDevice &fake) { fake.positionMs = 1234; });
    EXPECT_TRUE(waitUntil([&] { return control.position() == 1234; }, progressLimit));
    device->withFake([](FakeMediaDevice &fake) { fake.finish(); });
    EXPECT_TRUE(waitUntil([&] { return control.position() == control.length(); }, progressLimit));
}

TEST_F(ThreadedMediaControlTest, FinishLetsTheCallsAskedRunAndThenTakesNoMore)
{
    device->gate.close();
    control.open(QStringLiteral("a.wav"));
    control.play();
    control.stop();
    ASSERT_TRUE(heldAtGate(device->gate));
    // Opened before finish(), which would otherwise wait for a worker that cannot move.
    device->gate.open();
    EXPECT_TRUE(control.finish(WorkerThread::Clock::now() + progressLimit));
    EXPECT_EQ(calls(), (QStringList{"open a.wav", "play", "stop"}));

    // Asked after the end, this close never reaches the device, and a second finish() succeeds
    // even with a deadline that is already due.
    control.close();
    EXPECT_TRUE(control.finish(WorkerThread::Clock::now()));
    EXPECT_EQ(calls(), (QStringList{"open a.wav", "play", "stop"}));
}

TEST_F(ThreadedMediaControlTest, StuckWorkerIsAbandonedAndTheOwnerGoesOn)
{
    failOpening(QStringLiteral("bad.wav"));
    device->gate.close();
    control.open(QStringLiteral("bad.wav"));
    control.play();
    ASSERT_TRUE(heldAtGate(device->gate));

    EXPECT_FALSE(control.finish(WorkerThread::Clock::now() + 50ms));
    // Ten more seconds change nothing: once abandoned, the worker is not waited for again.
    EXPECT_FALSE(control.finish(WorkerThread::Clock::now() + progressLimit));
    // Both calls must return although nobody will run them; the call list below stays at the one
    // open.
    control.stop();
    control.play();

    // Let out, the abandoned worker ends its call, lets go of the device
    // and runs nothing more; what it answered never arrives.
    device->gate.open();
    // The count drops to 2 when the worker gives up its share of the device.
    EXPECT_TRUE(waitUntil([&] { return device.use_count() == 2; }, progressLimit));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls(), QStringList{"open bad.wav"});
    EXPECT_EQ(failures.count(), 0);
    // The failure of bad.wav was never delivered, so the control still holds the open that was
    // asked.
    EXPECT_TRUE(control.isOpen());
}

TEST(ThreadedVolumeControlTest, SetsReturnWhileTheOutputIsHeldAndAReadAnswersAfterThem)
{
    auto output = std::make_shared<GatedOutputVolume>();
    ThreadedVolumeControl control(output);
    QSignalSpy answers(&control, &VolumeControl::levelsRead);
    // The two differ in every part, so an answer mixing them would show.
    const ChannelLevels first{1000, 2000, false};
    const ChannelLevels second{3000, 4000, true};

    output->gate.close();
    control.set(first);
    control.set(second);
    // Queued behind both sets, so it has to answer with the second levels and not with the first
    // or with none.
    control.read();
    ASSERT_TRUE(heldAtGate(output->gate));
    EXPECT_EQ(answers.count(), 0);

    output->gate.open();
    ASSERT_TRUE(waitUntil([&] { return answers.count() == 1; }, progressLimit));
    EXPECT_EQ(answers.at(0).at(0).value<std::optional<ChannelLevels>>(), second);
    EXPECT_EQ(output->history(), (std::vector<ChannelLevels>{first, second}));
}

} // namespace
