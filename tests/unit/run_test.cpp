// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a run and of playing a file, on the Run alone: virtual time,
// and a media player and an output volume that answer only when the test
// says.
#include "playback/run.h"

#include "app/ring_setup.h"
#include "playback/level_mapping.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/fake_output_volume.h"
#include "tests/support/recorded_lines.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/virtual_clock.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>

// Must stand in the global namespace beside QString: GoogleTest finds PrintTo by
// argument-dependent lookup, and an overload inside the anonymous namespace below would not be
// considered. With it a failed comparison shows the text in quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Writes the muted flag when it is set, so {40000, 30000, muted} and {40000, 30000} can be told
// apart in a failure message.
inline void PrintTo(const ChannelLevels &levels, std::ostream *os)
{
    *os << '{' << levels.left << ", " << levels.right << (levels.muted ? ", muted}" : "}");
}

namespace {

// Virtual milliseconds, the unit clock.advance() takes.
constexpr std::int64_t second = 1000;
constexpr int slotCount = RingSetup::slotCount;

// Joins a real Run and a real RingSetup to fakes for time, media, volume and the sleep inhibitor.
// Nothing moves by itself: a test advances the clock to make timers tick, and tells the media and
// the volume when to answer. The Run is built from the members above it, so they have to be
// declared first; they are then also destroyed after it. The fields below the Run are filled by
// its signals.
struct RunRules : testing::Test {
    ScratchWorkingDir dir;
    VirtualClock clock;
    FakeMediaPlayer media;
    FakeOutputVolume volume;
    RecordingSleepInhibitor sleep;
    RingSetup ring;
    ::Run run{ring, clock, media, volume, sleep};

    // What the window shows, as the run reported it.
    QString label1 = "Timer";
    // Text about the start delay; stays empty until the run reports one, as in a start with a
    // delay of 0 hours.
    QString label3;
    // Percentage of the playing file, 0 when nothing plays.
    int gauge1 = 0;
    // Percentage of the countdown under way; the delay and the pause share it.
    int gauge2 = 0;
    QStringList messages;
    QStringList errors;
    // One-shot hook called from within the messageToShow signal, while the Run is still inside the
    // call that raised the message. A test uses it to let time pass before the user dismisses the
    // message.
    std::function<void(const QString &)> whileMessageShown;

    // Gives the ring a startable state: each slot has an existing file, a level of its own and a
    // six-minute pause. A test that needs something else changes it before calling start().
    RunRules()
    {
        for (int i = 0; i < slotCount; ++i) {
            // The temporary QFile creates an empty file and closes it at the end of the statement.
            // Existence is enough, since the fake player never needs the contents.
            QFile(slotFile(i + 1)).open(QIODevice::WriteOnly);
            ring.setFile(i, slotFile(i + 1));
            // Levels differ from slot to slot, so the output volume tells which slot is being
            // played.
            ring.setLevel(i, i + 1);
            ring.setPause(i, 6);
        }
        // The class is written ::Run because testing::Test has a member function Run, which the
        // bare name would find inside this fixture.
        QObject::connect(&run, &::Run::pauseTextChanged, [this](const QString &text) { label1 = text; });
        QObject::connect(&run, &::Run::delayTextChanged, [this](const QString &text) { label3 = text; });
        QObject::connect(&run, &::Run::playProgressChanged, [this](int percent) { gauge1 = percent; });
        QObject::connect(&run, &::Run::countdownProgressChanged, [this](int percent) { gauge2 = percent; });
        QObject::connect(&run, &::Run::messageToShow, [this](const QString &text) {
            messages << text;
            // The hook is emptied before it is called. Advancing the clock inside it can raise
            // another message, and that one must not enter the hook again.
            if (auto whileShown = std::exchange(whileMessageShown, nullptr))
                whileShown(text);
        });
        QObject::connect(&run, &::Run::errorToShow, [this](const QString &text) { errors << text; });
    }

    // Numbers files from 1, while ring.slotAt() counts from 0: before a rotation slotAt(0) holds
    // slotFile(1).
    QString slotFile(int number) const { return dir.file(QStringLiteral("slot%1.wav").arg(number)); }
    // Creates the file as well as naming it. dir.file() alone yields a path to nothing, which is
    // what the tests for missing files use.
    QString makeFile(const QString &name) const
    {
        QFile(dir.file(name)).open(QIODevice::WriteOnly);
        return dir.file(name);
    }

    // Sets the pause of the whole ring, so its length stays the same after the slots rotate.
    void setPauses(int minutes)
    {
        for (int i = 0; i < slotCount; ++i)
            ring.setPause(i, minutes);
    }

    // Starts with the given delay and pause and expects no refusal; run.start() returns the
    // refusal text, empty when the run began. The ASSERT leaves this helper alone, so a test goes
    // on after a failure here.
    void start(int delayHours, int pauseMinutes)
    {
        ring.setStartDelayHours(delayHours);
        setPauses(pauseMinutes);
        ASSERT_EQ(run.start(), "");
    }

    // The open completes, the sound flows and the file plays to its end.
    void endPlayback()
    {
        // The order matters: an end or a failure that comes after the sound has flowed counts as a
        // played file, while one before it is a failed open or a silent play.
        media.completeOpen();
        media.soundFlows();
        media.finish();
    }

    // One tick of the playback poll is 100 ms, so poll(5) passes half a second.
    void poll(int ticks = 1) { clock.advance(100 * ticks); }

    // Covers both countdowns and the playback poll, so false means the Run will do nothing more by
    // itself as time passes.
    bool anyTimerRunning() const
    {
        return run.pauseCountdown().isRunning() || run.delayCountdown().isRunning() || run.playbackPoll().isRunning();
    }
};

// Starting and stopping.

TEST_F(RunRules, StartSilencesTheOutputKeepsTheMachineAwakeAndCountsTheDelay)
{
    // Connected before the start so that the first change is caught as well.
    std::vector<bool> changes;
    QObject::connect(&run, &::Run::runningChanged, [&](bool running) { changes.push_back(running); });
    start(1, 6);
    EXPECT_TRUE(run.isRunning());
    // The output is silent although the read of the user's level has not been answered yet:
    // start() does not wait for it.
    EXPECT_EQ(volume.current, (ChannelLevels{0, 0}));
    EXPECT_TRUE(sleep.held);
    EXPECT_EQ(run.delayCountdown().interval(), 1000);
    // The answer carries the level from before the silencing, 40000 and 30000, not the zeros now
    // set. Without that the pauses could not give the user's level back.
    volume.answerReads();
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{40000, 30000}));

    // The second start must not take a second hold on the machine's sleep, or the single stop
    // below would leave it awake.
    ASSERT_EQ(run.start(), "");
    clock.advance(3 * second);
    EXPECT_TRUE(sleep.held) << "a start during the run holds on";
    run.stop();
    EXPECT_FALSE(sleep.held);
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "a start during the run changes nothing visible";
}

TEST_F(RunRules, StartIsRefusedWhileASlotHoldsNoFile)
{
    // The slot index counts from 0; the refusal is the exact text start() returns.
    struct Case {
        int slot;
        QString name;
        QString refusal;
    };
    // The untouched placeholder has a text of its own. An empty name is treated like a file that
    // does not exist and is quoted as such.
    const Case cases[] = {
        {2, "перетащите сюда имя файла",
         "Замените все надписи \"перетащите сюда имя файла\"\r на имена файлов или сотрите."},
        {3, "", "Файл \"\" не найден. Операция остановлена."},
        {5, "/nowhere/x.wav", "Файл \"/nowhere/x.wav\" не найден. Операция остановлена."},
    };
    for (const Case &c : cases) {
        // The old name is put back at the end of the round, so the next case is refused for its
        // own slot and not for this one.
        const QString kept = ring.slotAt(c.slot).file;
        ring.setFile(c.slot, c.name);
        EXPECT_EQ(run.start(), c.refusal);
        EXPECT_FALSE(run.isRunning());
        EXPECT_FALSE(anyTimerRunning());
        // The files are checked before anything is touched: a refused start neither changes nor
        // reads the volume, and takes no hold on sleep.
        EXPECT_TRUE(volume.history.empty());
        EXPECT_FALSE(volume.readPending());
        EXPECT_TRUE(sleep.calls.isEmpty());
        ring.setFile(c.slot, kept);
    }
}

TEST_F(RunRules, StopAtAnyMomentShowsIdleAtOnceAndLeavesTheLevel)
{
    // The states a run passes through, in order; the loop brings a new run to one of them and
    // stops it there.
    enum Moment { InTheDelay, InThePause, WhileOpening, WhilePlaying, Halted };
    for (Moment moment : {InTheDelay, InThePause, WhileOpening, WhilePlaying, Halted}) {
        start(moment == InTheDelay ? 1 : 0, 0);
        // With no delay, the first second brings the run into the pause. One more second ends a
        // pause of 0 minutes and opens slot 1, which the three later moments need.
        clock.advance(moment == InTheDelay ? 10 * second : second);
        if (moment != InTheDelay && moment != InThePause)
            clock.advance(second);
        if (moment == WhilePlaying) {
            media.completeOpen();
            // 2000 ms shown as 40 percent follows from the fake's length of 5000 ms.
            media.positionMs = 2000;
            poll();
            EXPECT_EQ(gauge1, 40);
        }
        if (moment == Halted)
            media.fail("no decoder");
        // Taken just before the stop, because the level differs by moment: 0 in a countdown, the
        // slot's level once its pause has ended.
        const ChannelLevels level = volume.current;
        media.calls.clear();
        run.stop();
        // After a halt the file has been closed already, so stop() has nothing left to stop or
        // close.
        const bool opened = moment == WhileOpening || moment == WhilePlaying;
        EXPECT_EQ(media.calls, opened ? (QStringList{"stop", "close"}) : QStringList()) << moment;
        EXPECT_FALSE(media.isOpen()) << moment;
        EXPECT_EQ(gauge1, 0) << moment;
        EXPECT_EQ(gauge2, 0) << moment;
        EXPECT_EQ(label1, "Timer") << moment;
        EXPECT_FALSE(run.isRunning()) << moment;
        EXPECT_EQ(run.nowPlaying(), "") << moment;
        EXPECT_FALSE(anyTimerRunning()) << moment;
        EXPECT_EQ(volume.current, level) << moment << ": the level is not given back";
        // Ten virtual minutes without another media call show that no timer survived the stop and
        // goes on to open a file.
        const QStringList afterStop = media.calls;
        clock.advance(600 * second);
        EXPECT_EQ(media.calls, afterStop) << moment;
        media.calls.clear();
        errors.clear();
        // Answers the read this round's start left pending, so it is not still waiting when the
        // next round starts.
        volume.answerReads();
    }
}

TEST_F(RunRules, LateAnswersFromBeforeAStopChangeNothing)
{
    start(0, 0);
    clock.advance(2 * second);
    ASSERT_EQ(media.opened, slotFile(1));
    run.stop();
    const ChannelLevels level = volume.current;
    // The failure belongs to a file that stop() has already closed; it must raise no error box and
    // set no timer going.
    media.fail("no decoder");
    // The read was asked by the start and is answered after the stop. Its levels are still saved,
    // but the output stays as it is.
    volume.answerReads();
    EXPECT_TRUE(errors.isEmpty()) << "no box for a file the user stopped";
    EXPECT_EQ(label1, "Timer");
    EXPECT_FALSE(anyTimerRunning());
    EXPECT_EQ(volume.current, level);
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{40000, 30000})) << "still the levels of that start";
}

// The countdowns.

TEST_F(RunRules, NoDelayAndNoPausePlaysSlotOneAfterTwoSeconds)
{
    // Even a delay of 0 hours takes one tick, and so does a pause of 0 minutes; slot 1 therefore
    // plays at second 2, not at once.
    start(0, 0);
    clock.advance(second);
    EXPECT_FALSE(run.delayCountdown().isRunning());
    EXPECT_TRUE(run.pauseCountdown().isRunning());
    EXPECT_TRUE(media.calls.isEmpty());
    clock.advance(second);
    EXPECT_EQ(label1, "Play");
    EXPECT_EQ(media.calls, (QStringList{"open " + slotFile(1), "play"}));
    EXPECT_EQ(run.nowPlaying(), slotFile(1));
    // Level 1 gives 1 * 8192 - 1 = 8191 on both channels.
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191}));
    EXPECT_EQ(run.clock().secondsCounted, 0);
}

TEST_F(RunRules, CountdownsShowWhatIsLeftInTheLabelsAndGauge)
{
    // One look at the window; a gauge value is the elapsed share of the countdown, rounded to a
    // whole percent.
    struct Step {
        std::int64_t at; // seconds since "Старт"
        const char *label3;
        const char *label1;
        int gauge2;
    };
    struct Case {
        const char *what;
        int hours;
        int minutes;
        std::vector<Step> steps;
    };
    // At 1782 s of 3600 there are 1818 s left, shown as 0:30:18, and 49.5 percent rounds to 50.
    // The pause begins at second 1, so at 61 s it has counted 60 of 360: 5:0 left, 16.7 percent
    // shown as 17. Figures are not padded with zeros. The tick that ends the delay clears the
    // gauge but leaves the last text, 0:0:1.
    const Case cases[] = {
        {"one-hour delay", 1, 6,
         {{1, "До старта осталось  0:59:59", "Timer", 0},
          {1782, "До старта осталось  0:30:18", "Timer", 50},
          {3599, "До старта осталось  0:0:1", "Timer", 100},
          {3600, "До старта осталось  0:0:1", "Timer", 0}}},
        {"six-minute pause", 0, 6,
         {{2, "", "5:59", 0}, {61, "", "5:0", 17}, {181, "", "3:0", 50}, {361, "", "Play", 0}}},
    };
    for (const Case &c : cases) {
        // The run without a delay writes nothing here, so the text of the first case has to be
        // cleared to see that.
        label3.clear();
        start(c.hours, c.minutes);
        std::int64_t now = 0;
        for (const Step &step : c.steps) {
            // Steps hold times since the start, so the clock moves by the difference from the step
            // before.
            clock.advance((step.at - now) * second);
            now = step.at;
            EXPECT_EQ(label3, QString::fromUtf8(step.label3)) << c.what << " at " << now;
            EXPECT_EQ(label1, QString::fromUtf8(step.label1)) << c.what << " at " << now;
            EXPECT_EQ(gauge2, step.gauge2) << c.what << " at " << now;
        }
        run.stop();
    }
}

TEST_F(RunRules, ThePauseIsReadAfreshAtEveryTick)
{
    start(0, 6);
    // One second for the delay, then 150 s of the pause; the new pause of 2 minutes is 120 s,
    // already passed.
    clock.advance(1 * second + 150 * second);
    ring.setPause(0, 2);
    // Changing the field does not itself end the pause; the next tick does.
    EXPECT_TRUE(media.calls.isEmpty());
    clock.advance(second);
    EXPECT_EQ(label1, "Play") << "shortened below the time counted: over at the next tick";
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunRules, APauseFieldHoldingNoNumberCannotEndThePause)
{
    start(0, 0);
    // The third argument marks the field as holding no number. The value 0 beside it would
    // otherwise end the pause at the first tick.
    ring.setPause(0, 0, false);
    clock.advance(1 * second + 3 * second);
    // The display still reckons with 0 minutes: 0 less 3 counted seconds gives 0:-3, and the
    // countdown goes on past zero.
    EXPECT_EQ(label1, "0:-3");
    EXPECT_TRUE(run.pauseCountdown().isRunning());
    EXPECT_TRUE(media.calls.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // With a number again the pause has long been passed, so one tick ends it.
    ring.setPause(0, 0);
    clock.advance(second);
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunRules, AHiddenDelayDisplayFreezesOnlyTheDelay)
{
    ring.setDelayDisplayHidden(true);
    label3 = "Программа запущена";
    start(1, 1);
    // The whole delay passes with neither its text nor its gauge moving. The countdown itself
    // still runs, since the pause begins right after it.
    clock.advance(3600 * second);
    EXPECT_EQ(label3, "Программа запущена");
    EXPECT_EQ(gauge2, 0);
    clock.advance(30 * second);
    EXPECT_EQ(label1, "0:30");
    // The setting does not reach the pause: 30 of 60 s shows as 50 percent.
    EXPECT_EQ(gauge2, 50);
}

// Round the ring.

TEST_F(RunRules, TheRunGoesRoundTheRingAtEachSlotsLevelGivingBackTheUsersLevelInThePauses)
{
    ring.setMuteInPauses(false);
    // The user's output starts out muted, to show that a bell lifts the mute and the pause after
    // it restores it.
    volume.current = {40000, 30000, true};
    start(0, 0);
    // The read has to be answered before the first end of play, which gives back the levels it
    // brings.
    volume.answerReads();
    clock.advance(second);
    QStringList played;
    for (int play = 0; play < 8; ++play) {
        clock.advance(second);
        played << QFileInfo(media.opened).baseName();
        // Play 0 expects 8191, play 5 expects 6 * 8192 - 1 = 49151, and play 6 is back at 8191 as
        // the ring closes after six slots.
        const quint16 level = quint16((play % 6 + 1) * 8192 - 1);
        EXPECT_EQ(volume.current, (ChannelLevels{level, level})) << "heard even though the user had muted the output";
        endPlayback();
        EXPECT_EQ(volume.current, (ChannelLevels{40000, 30000, true})) << "the user's level and mute in the pause";
    }
    EXPECT_EQ(played, (QStringList{"slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot1", "slot2"}));
}

TEST_F(RunRules, TheEndOfARunsFileSilencesOrGivesBackRotatesAndStartsThePause)
{
    for (bool mute : {true, false}) {
        ring.setMuteInPauses(mute);
        volume.current = {40000, 30000};
        start(1, 6);
        volume.answerReads();
        const QString played = ring.slotAt(0).file;
        // Played by the user's call while the one-hour delay is still running; during a run the
        // end of such a file is handled like the end of the run's own.
        run.play(played);
        // What is given back is the level saved at the start, 40000 and 30000, not this one.
        volume.current = {5000, 5000}; // the user turned it up meanwhile
        endPlayback();
        EXPECT_EQ(volume.current, (mute ? ChannelLevels{0, 0} : ChannelLevels{40000, 30000}));
        // Rotation moves the front slot to the back, index 5. The second round therefore begins
        // with slot 2 in front, which is why the name is taken from the ring.
        EXPECT_EQ(ring.slotAt(5).file, played);
        EXPECT_EQ(run.pauseCountdown().interval(), 1000);
        EXPECT_FALSE(run.playbackPoll().isRunning());
        EXPECT_EQ(gauge1, 0);
        run.stop();
    }
}

TEST_F(RunRules, AGiveBackAskedBeforeTheReadAnsweredGivesBackWhatTheReadReturns)
{
    ring.setMuteInPauses(false);
    volume.current = {20000, 10000};
    start(0, 0);
    // The read asked by start() is left unanswered on purpose, so the play ends before the user's
    // level is known.
    clock.advance(2 * second);
    endPlayback();
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191})) << "nothing given back before the read has answered";
    // The answer both saves the levels and carries out the waiting give-back.
    volume.answerRead();
    EXPECT_EQ(volume.current, (ChannelLevels{20000, 10000}));

    // A later level overrides a give-back still waiting.
    run.stop();
    // Slot 2 is in front now; it plays and ends while the new read waits, and the next second
    // starts slot 3. The late answer must not take the volume away from a bell that is sounding.
    ASSERT_EQ(run.start(), "");
    clock.advance(2 * second);
    endPlayback();
    clock.advance(second);
    ASSERT_EQ(media.opened, slotFile(3));
    volume.answerRead();
    EXPECT_EQ(volume.current, (ChannelLevels{3 * 8192 - 1, 3 * 8192 - 1})) << "slot 3 plays at its level";

    // With no server to answer, the levels saved by the earlier start stand.
    volume.reachable = false;
    // Slot 3 was at 24575 when this start asked for the level. A saved value of 20000 and 10000
    // shows that an unanswered read overwrites nothing.
    ASSERT_EQ(run.start(), "");
    volume.answerRead();
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{20000, 10000}));
}

TEST_F(RunRules, AStartDuringARunSavesTheLevelOfThatMoment)
{
    start(0, 0);
    volume.answerReads();
    clock.advance(2 * second);
    // Slot 1 is playing at 8191, so that is what this start saves in place of the user's 40000 and
    // 30000, before silencing the output.
    ASSERT_EQ(run.start(), "");
    volume.answerReads();
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{8191, 8191}));
    EXPECT_EQ(volume.current, (ChannelLevels{0, 0}));
}

// Halts.

TEST_F(RunRules, AMissingFileHaltsTheRunUntilStopOrANewStart)
{
    start(0, 0);
    // Removed after the start, because start() itself refuses a ring with a missing file.
    QFile::remove(slotFile(1));
    clock.advance(2 * second);
    EXPECT_EQ(messages, QStringList{"Файл \"" + slotFile(1) + "\" не найден."});
    EXPECT_TRUE(run.isRunning());
    EXPECT_EQ(label1, "Play");
    // The slot's level is set before the file is found missing, and the halt does not take it
    // back.
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191}));
    clock.advance(60 * second);
    // Halted means still running but with no timer: nothing but the user's action can move the run
    // on.
    EXPECT_FALSE(anyTimerRunning());

    // A file the user plays and lets end carries the run on to the next pause.
    run.play(slotFile(4));
    endPlayback();
    // The front slot rotates away although the file that ended was slot 4's; the end of play moves
    // the ring whatever was played.
    EXPECT_EQ(ring.slotAt(0).file, slotFile(2));
    EXPECT_TRUE(run.pauseCountdown().isRunning());

    run.stop();
    EXPECT_FALSE(run.isRunning());
}

TEST_F(RunRules, AFailedOpenHaltsTheRunWhereThePauseEnded)
{
    start(0, 1);
    // One second for the delay and 59 of the pause's 60: 59 / 60 is 98.3 percent, shown as 98.
    clock.advance(1 * second + 59 * second);
    EXPECT_EQ(gauge2, 98);
    clock.advance(second);
    ASSERT_EQ(media.opened, slotFile(1));
    // Three polls pass before the failure, so it arrives while the file is still opening.
    clock.advance(300);
    media.fail("Could not determine type of stream.");
    EXPECT_EQ(errors, QStringList{"Could not determine type of stream."});
    EXPECT_EQ(run.clock().secondsCounted, 60) << "the count stands where the pause ended";
    EXPECT_EQ(gauge2, 98) << "and so does its figure";
    EXPECT_FALSE(anyTimerRunning());
    EXPECT_TRUE(run.isRunning());
    EXPECT_EQ(label1, "Play");
    // The failed file is no longer named as playing, although the label still says Play.
    EXPECT_EQ(run.nowPlaying(), "");
    clock.advance(300 * second);
    EXPECT_EQ(errors.size(), 1) << "reported once";

    ASSERT_EQ(run.start(), "");
    volume.answerReads();
    // The halt left slot 1's level on the output, so the new start reads 8191 as the user's level.
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{8191, 8191})) << "the level of that moment is saved";
    EXPECT_TRUE(run.delayCountdown().isRunning());
}

// Playing a file.

TEST_F(RunRules, ListeningShowsProgressAndEndsWithoutTouchingSlotsOrVolume)
{
    const QString file = makeFile("bell.wav");
    // Collects each change of name, so a repeated or missing signal shows up in the list.
    std::vector<QString> playing;
    QObject::connect(&run, &::Run::nowPlayingChanged, [&](const QString &name) { playing.push_back(name); });
    run.play(file);
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"}));
    EXPECT_TRUE(run.playbackPoll().isRunning());

    // The open has not completed yet, so there is no length to reckon a percentage from.
    poll(5);
    EXPECT_EQ(gauge1, 0) << "no figure while the length is unknown";
    media.completeOpen(5000);
    media.positionMs = 2500;
    poll();
    EXPECT_EQ(gauge1, 50);
    // 4975 / 5000 is 99.5 percent, which rounds up to 100 before the file has ended.
    media.positionMs = 4975; // 99.5 %
    poll();
    EXPECT_EQ(gauge1, 100);
    media.finish();
    poll();
    // mid(2) leaves out the open and play checked above.
    EXPECT_EQ(media.calls.mid(2), (QStringList{"stop", "close"}));
    EXPECT_EQ(gauge1, 0);
    EXPECT_FALSE(run.playbackPoll().isRunning());
    EXPECT_TRUE(run.watchedFile().isEmpty());
    EXPECT_EQ(playing, (std::vector<QString>{file, ""}));
    EXPECT_EQ(ring.slotAt(0).file, slotFile(1));
    // Without a run a play neither sets the output volume nor gives a level back.
    EXPECT_TRUE(volume.history.empty());
}

TEST_F(RunRules, AMissingFileIsNamedAndAnEmptyNamePlaysNothing)
{
    const QString gone = dir.file("gone.wav");
    run.play(gone);
    EXPECT_EQ(messages, QStringList{"Файл \"" + gone + "\" не найден."});
    // An empty name is passed over in silence; the count of messages stays at the one from the
    // missing file.
    run.play("");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(media.calls.isEmpty());
    EXPECT_FALSE(run.playbackPoll().isRunning());
}

TEST_F(RunRules, APlayWhoseSoundDoesNotFlowWithinASecondOfItsBeginningIsOpenedAfreshOnce)
{
    const QString file = makeFile("bell.wav");
    run.play(file);
    // Three seconds without an open do not count as silence: the second allowed for sound begins
    // when the open completes.
    clock.advance(3 * second);
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"})) << "slow to open: late, not silent";
    media.completeOpen();
    clock.advance(999);
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"}));
    clock.advance(1);
    // The retry closes the file and opens it again, without the stop call that ends a play for
    // good.
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play", "close", "open " + file, "play"}));
    EXPECT_TRUE(run.playbackPoll().isRunning());
    EXPECT_EQ(run.nowPlaying(), file);
    media.soundFlows();
    clock.advance(10 * second);
    // The five calls are those listed above: once sound has flowed, ten seconds without an end
    // cause no further retry.
    EXPECT_EQ(media.calls.size(), 5) << "sounding, it is left to play";
    media.finish();
    EXPECT_FALSE(run.playbackPoll().isRunning());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RunRules, APlayThatStaysSilentWhenOpenedAfreshIsNamedAndHaltsTheRunWhereThePauseEnded)
{
    // The first round is a listening play, the second a play of the run. The silent file is
    // handled alike; what differs is what remains of the run.
    for (bool running : {false, true}) {
        messages.clear();
        media.calls.clear();
        if (running)
            start(0, 1);
        // In a run this stops one second short of the play, to see the gauge at 59 of 60; the next
        // second opens the file.
        clock.advance(running ? 1 * second + 59 * second : 0);
        EXPECT_EQ(gauge2, running ? 98 : 0);
        if (running)
            clock.advance(second);
        else
            run.play(ring.slotAt(0).file);
        const QString file = ring.slotAt(0).file;
        ASSERT_EQ(media.opened, file);
        // Both opens complete and each gets its full second: the first ends in the retry, the
        // second in the message.
        media.completeOpen();
        clock.advance(second);
        media.completeOpen();
        clock.advance(second - 1);
        EXPECT_TRUE(run.playbackPoll().isRunning());
        EXPECT_TRUE(messages.isEmpty());
        clock.advance(1);
        EXPECT_EQ(messages, QStringList{"Файл " + file + " испорчен. Операция остановлена."});
        // One retry and no more: the second silence ends with stop and close, not with a third
        // open.
        EXPECT_EQ(media.calls, (QStringList{"open " + file, "play", "close", "open " + file, "play", "stop", "close"}));
        EXPECT_FALSE(anyTimerRunning());
        EXPECT_EQ(run.nowPlaying(), "");
        EXPECT_EQ(gauge1, 0);
        EXPECT_EQ(ring.slotAt(0).file, slotFile(1)) << "the ring does not move on";
        EXPECT_EQ(run.isRunning(), running);
        if (running) {
            EXPECT_EQ(label1, "Play");
            EXPECT_EQ(run.clock().secondsCounted, 60) << "the count stands where the pause ended";
            EXPECT_EQ(gauge2, 98) << "and so does its figure";
        }
        clock.advance(300 * second);
        EXPECT_EQ(messages.size(), 1) << "named once";
        run.stop();
    }
}

TEST_F(RunRules, APlayBrokenOffOnceHeardEndsAsAnEndDoes)
{
    start(0, 0);
    clock.advance(2 * second);
    media.completeOpen();
    media.soundFlows();
    // The sound has already flowed, so this failure is taken as an end of play: no error text, the
    // ring rotates and the pause begins. Before the sound the same call would halt the run.
    media.fail("The sound server went away.");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(ring.slotAt(0).file, slotFile(2));
    EXPECT_TRUE(run.pauseCountdown().isRunning());
    // The ring silences pauses unless a test turns that setting off.
    EXPECT_EQ(volume.current, (ChannelLevels{0, 0})) << "silent in the pause";
    clock.advance(second);
    EXPECT_EQ(media.opened, slotFile(2));
}

TEST_F(RunRules, ASecondFileClosesTheFirstAndAnOldFailureIsNotItsOwn)
{
    const QString first = makeFile("first.wav");
    // Hides the constant of the same name, so this test passes time with poll() rather than in
    // seconds.
    const QString second = makeFile("second.wav");
    run.play(first);
    media.completeOpen();
    media.positionMs = 1000;
    poll(3);
    run.play(second);
    EXPECT_EQ(media.calls, (QStringList{"open " + first, "play", "close", "open " + second, "play"}));
    EXPECT_EQ(run.watchedFile(), second);
    // Emitted by hand with the first file's name, as signals still on their way when the second
    // file took over. The Run compares the name with the file it watches and drops them.
    emit media.failed(first, "gone");
    emit media.ended(first);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(run.playbackPoll().isRunning());
}

TEST_F(RunRules, AFileTheMediaSystemRefusesShowsItsTextOnceAndStopsThePoll)
{
    const QString good = makeFile("good.wav");
    const QString bad = makeFile("bad.wav");
    run.play(good);
    poll(3);
    run.play(bad);
    poll(3);
    media.fail("Could not determine type of stream.");
    EXPECT_EQ(errors, QStringList{"Could not determine type of stream."});
    EXPECT_FALSE(run.playbackPoll().isRunning());
    EXPECT_FALSE(media.isOpen());
    // Twenty seconds of further ticks must not report the failure again.
    poll(200);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(RunRules, AFailedListenDuringARunLeavesTheRunsCountdownsGoing)
{
    start(0, 1);
    // The delay's second, then ten seconds of the pause.
    clock.advance(second + 10 * second);
    run.play(slotFile(5));
    // A file the user chose to hear failed, not the run's own, so the run does not halt.
    media.fail("no decoder");
    EXPECT_EQ(errors, QStringList{"no decoder"});
    EXPECT_TRUE(run.pauseCountdown().isRunning());
    // Ten and fifty seconds make up the one-minute pause: the failed listen cost it no time.
    clock.advance(50 * second);
    EXPECT_EQ(media.opened, slotFile(1)) << "the pause ended as it would have";
}

// What the user does during a run.

TEST_F(RunRules, CountdownsKeepRunningWhileAMessageIsOnTheScreen)
{
    start(0, 1);
    clock.advance(second);
    // The user listens to a missing file during the pause and reads the
    // message for two minutes: the pause ends and slot 1 plays meanwhile.
    whileMessageShown = [&](const QString &) { clock.advance(120 * second); };
    // The message comes up inside this call and the hook passes two minutes there, so by the time
    // play() returns slot 1 has been opened.
    run.play(dir.file("missing.wav"));
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunRules, PlayingAFileDuringThePauseMovesTheWaitingSlotOnUnplayed)
{
    start(0, 1);
    clock.advance(second + 10 * second);
    run.play(slotFile(5));
    endPlayback();
    EXPECT_EQ(ring.slotAt(0).file, slotFile(2));
    // Slot 1 was waiting for its turn and goes to the back without having sounded.
    EXPECT_EQ(ring.slotAt(5).file, slotFile(1));
    // The pause is not begun anew by the file's end: 10 s before it and 50 s after make one
    // minute.
    clock.advance(50 * second);
    EXPECT_EQ(media.opened, slotFile(2)) << "the pause went on with the seconds already counted";
}

TEST_F(RunRules, AFileEndingDuringTheDelayStartsThePauseBesideIt)
{
    start(1, 1);
    clock.advance(10 * second);
    run.play(slotFile(3));
    endPlayback();
    EXPECT_TRUE(run.pauseCountdown().isRunning());
    EXPECT_TRUE(run.delayCountdown().isRunning());
    // From here both countdowns tick, one count for the two of them, so a single second adds 2.
    const int before = run.clock().secondsCounted;
    clock.advance(second);
    EXPECT_EQ(run.clock().secondsCounted, before + 2) << "both countdowns add to the shared count";
}

TEST_F(RunRules, NextDuringAPlayRotatesOnlyTheSlots)
{
    start(0, 0);
    clock.advance(2 * second);
    media.completeOpen();
    media.positionMs = 1000;
    poll();
    const QStringList calls = media.calls;
    // The number of volume changes so far; next() must add none.
    const auto levels = volume.history.size();
    run.next();
    EXPECT_EQ(ring.slotAt(0).file, slotFile(2));
    EXPECT_EQ(media.calls, calls);
    EXPECT_EQ(volume.history.size(), levels);
    EXPECT_TRUE(run.playbackPoll().isRunning());
    EXPECT_FALSE(run.pauseCountdown().isRunning());
    // The play in progress keeps its file; just the ring has moved on under it.
    EXPECT_EQ(run.nowPlaying(), slotFile(1));

    media.finish();
    poll();
    // One rotation came from next() and one from the end of the play, so slot 2 is passed over.
    EXPECT_EQ(ring.slotAt(0).file, slotFile(3)) << "the end of the play rotates once more";
    clock.advance(second);
    EXPECT_EQ(media.opened, slotFile(3));
}

TEST_F(RunRules, TheEndStopsEveryTimerLetsGoOfTheSoundAndLetsTheMachineSleep)
{
    start(0, 0);
    clock.advance(2 * second);
    ASSERT_TRUE(media.isOpen());
    run.end();
    EXPECT_FALSE(anyTimerRunning());
    // end() closes the file itself; the test makes no stop() call beforehand.
    EXPECT_FALSE(media.isOpen()) << "closed on the media's thread, not left to the process's end";
    EXPECT_FALSE(sleep.held);
}

// The record of what played.

TEST_F(RunRules, TheRecordHasEveryPlayAndHowItEndedTheLevelsAndTheGiveBacks)
{
    // Gathers the recorded lines into RecordedLines::lines, compared as one list at the end, so
    // their order is checked too.
    RecordedLines recorded;
    // Builds the file field as the record writes it, with the name in quotes.
    const auto file = [](const QString &name) { return "file=\"" + name + '"'; };
    const QString gone = dir.file("gone.wav");
    const QString first = makeFile("first.wav");
    const QString other = makeFile("second.wav");

    // Slot 1 ends; its give-back waits for the user's level to be read.
    ring.setMuteInPauses(false);
    start(0, 0);
    clock.advance(2 * second);
    // The play ends before the read is answered, so the levels in the first giveback line come
    // from the answer that follows.
    endPlayback();
    volume.answerReads();
    // Slot 2 sounds once opened afresh; slot 3 never does, and the run halts.
    clock.advance(second);
    // Opened but silent for a second, slot 2 is opened afresh. The record shows a single play line
    // for it, ended in the usual way.
    media.completeOpen();
    clock.advance(second);
    endPlayback();
    clock.advance(second);
    media.completeOpen();
    clock.advance(second);
    media.completeOpen();
    clock.advance(second);
    // Started again, slot 3 cannot be opened, and the run halts.
    ASSERT_EQ(run.start(), "");
    clock.advance(2 * second);
    // The quotes in the error text come out escaped in the record, so the quoted field stays
    // readable.
    media.fail("no \"decoder\"");
    // The user listens: a missing file, then one played over another; Stop.
    run.play(gone);
    run.play(first);
    // The new play is recorded before the end of the one it replaces; likewise the stop below
    // comes before the end it causes.
    run.play(other);
    run.stop();
    // Silence in the pauses; the window closes while slot 4 plays.
    ring.setMuteInPauses(true);
    ASSERT_EQ(run.start(), "");
    clock.advance(2 * second);
    endPlayback();
    clock.advance(second);
    run.end();

    // The ring rotates after each completed play, so the run's plays read slot=1 and the level
    // tells them apart. Plays the user asked for have neither slot nor level.
    EXPECT_EQ(RecordedLines::lines, (QStringList{
        "start delay_hours=0",
        "volume slot=1 level=1",
        "play slot=1 level=1 " + file(slotFile(1)),
        "ended slot=1 how=end " + file(slotFile(1)),
        "giveback to=own left=40000 right=30000 muted=no",
        "volume slot=1 level=2",
        "play slot=1 level=2 " + file(slotFile(2)),
        "ended slot=1 how=end " + file(slotFile(2)),
        "giveback to=own left=40000 right=30000 muted=no",
        "volume slot=1 level=3",
        "play slot=1 level=3 " + file(slotFile(3)),
        "ended slot=1 how=stalled " + file(slotFile(3)),
        "start delay_hours=0",
        "volume slot=1 level=3",
        "play slot=1 level=3 " + file(slotFile(3)),
        "ended slot=1 how=error error=\"no \\\"decoder\\\"\" " + file(slotFile(3)),
        "play slot=none level=none " + file(gone),
        "ended slot=none how=missing " + file(gone),
        "play slot=none level=none " + file(first),
        "play slot=none level=none " + file(other),
        "ended slot=none how=replaced " + file(first),
        "stop",
        "ended slot=none how=stopped " + file(other),
        "start delay_hours=0",
        "volume slot=1 level=3",
        "play slot=1 level=3 " + file(slotFile(3)),
        "ended slot=1 how=end " + file(slotFile(3)),
        "giveback to=mute",
        "volume slot=1 level=4",
        "play slot=1 level=4 " + file(slotFile(4)),
        "ended slot=1 how=closed " + file(slotFile(4)),
    }));
}

// Where the bells are heard.

TEST_F(RunRules, BellsGoToTheChosenOutputAndItsVolumeOnlyTheDefaultStandingInWhileItIsGone)
{
    RecordedLines recorded;
    const SoundOutput usb{"usb-card", "USB Audio"};
    const SoundOutput speakers{"speakers", "Built-in Audio"};
    ring.chooseOutput(usb.name);
    // The Run learns which outputs exist from this list; a chosen output absent from it counts as
    // gone.
    run.outputsListed(SoundOutputList{speakers, usb});
    start(0, 0);
    EXPECT_EQ(volume.output, usb.name) << "the level saved and silenced is the chosen output's";
    clock.advance(2 * second);
    // The stream goes out at full level because the slot's level is set on the chosen output
    // itself, as the next line checks.
    EXPECT_EQ(media.destination, (PlayDestination{usb.name, PlayDestination::fullLevel}));
    EXPECT_EQ(volume.current, (ChannelLevels{levelToChannel(1), levelToChannel(1)}));
    endPlayback();

    // Unplugged: the next bells play on the default at their own level.
    run.outputsListed(SoundOutputList{speakers});
    // Slots 2 and 3 play on the default output, named by the empty string. Their level now travels
    // with the stream.
    for (int level : {2, 3}) {
        clock.advance(second);
        EXPECT_EQ(media.destination, (PlayDestination{"", levelToChannel(level)}));
        endPlayback();
    }
    // Plugged in again, and no server to list the outputs for a moment.
    run.outputsListed(SoundOutputList{usb, speakers});
    clock.advance(second);
    EXPECT_EQ(media.destination.output, usb.name);
    endPlayback();
    // No list at all differs from a list without the chosen output: it is not taken as gone, and
    // no line is recorded.
    run.outputsListed(std::nullopt);
    clock.advance(second);
    EXPECT_EQ(media.destination.output, usb.name) << "with no list the chosen output is tried";

    const QStringList outputLines = RecordedLines::lines.filter(QRegularExpression("^output "));
    EXPECT_EQ(outputLines, (QStringList{"output gone name=\"usb-card\" using=default",
                                        "output back name=\"usb-card\""}));
}

TEST_F(RunRules, WithDuckingTheOutputLevelIsNeverChangedAndOtherStreamsDipForEachBell)
{
    ring.setDucking(true);
    ring.setMuteInPauses(true);
    start(0, 0);
    // With ducking the output's level is not changed, so there is nothing to save and no read is
    // asked.
    EXPECT_FALSE(volume.readPending());
    clock.advance(2 * second);
    EXPECT_TRUE(volume.othersLowered);
    // The slot's level is carried by the stream itself, as the output is left at the user's level.
    EXPECT_EQ(media.destination, (PlayDestination{"", levelToChannel(1)}));
    endPlayback();
    EXPECT_FALSE(volume.othersLowered) << "they come back after the bell, the pauses not silenced";
    clock.advance(second);
    EXPECT_TRUE(volume.othersLowered);
    run.stop();
    EXPECT_FALSE(volume.othersLowered) << "Стоп during a bell brings them back too";
    EXPECT_TRUE(volume.history.empty());

    // A listening play is heard at the output's level, with nothing dipped.
    run.play(slotFile(1));
    // A default destination: no chosen output and no level of the slot's.
    EXPECT_EQ(media.destination, PlayDestination{});
    EXPECT_FALSE(volume.othersLowered);
}

TEST_F(RunRules, ChoosingAnotherOutputMidRunGivesTheOldOneBackAndTakesUpTheNew)
{
    ring.setMuteInPauses(true);
    start(0, 1);
    volume.answerReads();
    // Gives the second output a level unlike the first one's, so the saved levels show which was
    // read.
    volume.otherOutputs["hdmi"] = {20000, 20000};
    // Takes effect at once: the Run follows the ring's change, without a call or a tick in
    // between.
    ring.chooseOutput("hdmi");
    EXPECT_EQ(volume.otherOutputs[""], (ChannelLevels{40000, 30000})) << "the old output's own level, given back";
    EXPECT_EQ(volume.output, "hdmi");
    EXPECT_EQ(volume.current, (ChannelLevels{0, 0})) << "the new output is silent in the pause";
    volume.answerReads();
    EXPECT_EQ(run.savedLevels(), (ChannelLevels{20000, 20000}));

    // Ducking on: the output is given its own level and left alone.
    ring.setDucking(true);
    // The hdmi output had been silenced for the pause. Ducking leaves the output alone, so its
    // saved level is given back first.
    EXPECT_EQ(volume.current, (ChannelLevels{20000, 20000}));
    const auto steps = volume.history.size();
    // The delay's second and the one-minute pause end at 61 s, so slot 1 is sounding at 62 s. The
    // bell lowers other streams and adds no volume change.
    clock.advance(62 * second);
    EXPECT_TRUE(volume.othersLowered);
    EXPECT_EQ(volume.history.size(), steps);
}

} // namespace
