// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of a run: its buttons reach the run, the run reads the
// slots from the fields, and what the run reports reaches the labels, the
// gauges and the boxes. The rules themselves are the Run's (run_test).
#include "tests/support/form_fixture.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Works the form's fields and buttons, moves a hand-driven clock in milliseconds, and checks the
// labels, gauges, boxes and recorded media calls. The fixture fills all six slots, and start()
// sets the delay and pauses before pressing the button. Even a zero delay and a zero pause take a
// tick each, so a play comes two seconds after such a start. From there a test completes the open,
// moves the position or ends the file itself, then advances the clock so that the run takes
// notice.
constexpr std::int64_t second = 1000;

// The files must really exist, since a start is refused when a slot's file is not found. Each slot
// also gets its own level, 1 to 6, so that a rotation can be followed.
struct RunControl : FormFixture {
    RunControl()
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            const QString path = slotFile(i + 1);
            QFile(path).open(QIODevice::WriteOnly);
            ui().slotFileFields[i]->setText(path);
            ui().slotLevelFields[i]->setValue(i + 1);
        }
    }

    // Numbers count from 1 and the fields from 0: slotFile(1) sits in field 0.
    QString slotFile(int number) const { return startDir.file(QStringLiteral("slot%1.wav").arg(number)); }

    void start(int delayHours, int pauseMinutes)
    {
        ui().startDelayField->setValue(delayHours);
        for (SpinField *pause : ui().slotPauseFields)
            pause->setValue(pauseMinutes);
        ui().startButton->click();
    }

    // Tells whether the widget would show with its form. isVisible() would be false throughout
    // while the window itself is not on screen.
    bool shown(QWidget *widget) const { return widget->isVisibleTo(form.get()); }
};

TEST_F(RunControl, StartAndStopShowTheRunAndIdle)
{
    start(1, 6);
    EXPECT_TRUE(run().isRunning());
    EXPECT_FALSE(shown(ui().startAfterLabel));
    EXPECT_FALSE(shown(ui().startDelayField));
    EXPECT_TRUE(shown(ui().runStatusLabel));
    clock.advance(1782 * second);
    EXPECT_EQ(ui().runStatusLabel->text(), "До старта осталось  0:30:18") << "the delay is read from its field";
    EXPECT_EQ(ui().countdownGauge->progress(), 50);

    // Nothing has played yet, so the gauge is filled by hand; otherwise the check for 0 after the
    // stop would prove nothing.
    ui().playGauge->setProgress(70);
    ui().stopButton->click();
    EXPECT_FALSE(run().isRunning());
    EXPECT_TRUE(shown(ui().startAfterLabel));
    EXPECT_TRUE(shown(ui().startDelayField));
    EXPECT_FALSE(shown(ui().runStatusLabel));
    EXPECT_EQ(ui().pauseCountdownLabel->text(), "Timer");
    EXPECT_EQ(ui().playGauge->progress(), 0);
    EXPECT_EQ(ui().countdownGauge->progress(), 0);
}

TEST_F(RunControl, ARefusedStartShowsItsMessage)
{
    ui().slotFileFields[3]->setText("");
    ui().startButton->click();
    EXPECT_EQ(messages.messages, QStringList{"Файл \"\" не найден. Операция остановлена."});
    EXPECT_FALSE(run().isRunning());
}

TEST_F(RunControl, ThePauseSlotOneAndItsLevelAreReadFromTheFields)
{
    start(0, 1);
    // One second ends the zero delay, and 58 of the pause's 60 follow, leaving 0:2.
    clock.advance(second + 60 * second - 2 * second);
    EXPECT_EQ(ui().pauseCountdownLabel->text(), "0:2");
    EXPECT_EQ(ui().pauseCountdownLabel->width(), ui().pauseCountdownLabel->sizeHint().width()) << "the label fits its text";
    ui().slotPauseFields[0]->setText("abc");
    // The count goes from 58 to 63 and the unreadable pause counts as 0, so -63 seconds show as
    // -1:-3.
    clock.advance(5 * second);
    EXPECT_EQ(ui().pauseCountdownLabel->text(), "-1:-3") << "a field holding no number counts as 0 and cannot end the pause";
    // With the pause back at 60 seconds and 63 counted, the next tick plays. File and level are
    // changed before it to show that they are read at the play, not at the start.
    ui().slotPauseFields[0]->setValue(1);
    ui().slotFileFields[0]->setText(slotFile(4));
    ui().slotLevelFields[0]->setValue(7);
    clock.advance(second);
    EXPECT_EQ(ui().pauseCountdownLabel->text(), "Play");
    EXPECT_EQ(media.opened, slotFile(4));
    // Level 7 of 8 is 65535 * 7 / 8 = 57343.125, set as 57343.
    EXPECT_EQ(volume.current, (ChannelLevels{57343, 57343}));
}

TEST_F(RunControl, TheOptionBoxesReachTheRun)
{
    ui().muteInPausesBox->setChecked(false);
    ui().hideDelayBox->setChecked(true);
    // A known text in the label shows afterwards whether the delay wrote over it.
    ui().runStatusLabel->setText("Программа запущена");
    start(1, 0);
    volume.answerReads();
    clock.advance(3600 * second);
    EXPECT_EQ(ui().runStatusLabel->text(), "Программа запущена") << "no delay display";
    clock.advance(second);
    media.completeOpen();
    media.finish();
    clock.advance(100);
    EXPECT_EQ(volume.current, (ChannelLevels{40000, 30000})) << "the user's level in the pause";
}

TEST_F(RunControl, TheEndOfARunsPlayRotatesTheFieldsAndEmptiesTheGauge)
{
    start(0, 0);
    clock.advance(2 * second);
    media.completeOpen(4000);
    // 1000 ms of 4000 should show as 25 once the clock has moved on.
    media.positionMs = 1000;
    clock.advance(100);
    EXPECT_EQ(ui().playGauge->progress(), 25);
    media.finish();
    clock.advance(100);
    EXPECT_EQ(ui().playGauge->progress(), 0);
    EXPECT_EQ(ui().slotFileFields[0]->text(), slotFile(2));
    EXPECT_EQ(ui().slotFileFields[5]->text(), slotFile(1));
    EXPECT_EQ(ui().slotLevelFields[5]->value(), 1);
}

TEST_F(RunControl, BoxesFromTheRunAreShownAtItsEdge)
{
    start(0, 1);
    clock.advance(second);
    // Removed after the start has accepted it, so the loss is found when the pause ends.
    QFile::remove(slotFile(1));
    clock.advance(60 * second);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"" + slotFile(1) + "\" не найден."});

    // slot1.wav is gone, so slot one needs a file that exists before starting again.
    ui().slotFileFields[0]->setText(slotFile(2));
    ui().startButton->click();
    // A fresh start needs one second of delay and sixty of pause before it plays; 62 covers both.
    clock.advance(62 * second);
    ASSERT_EQ(media.opened, slotFile(2));
    media.fail("Could not determine type of stream");
    EXPECT_EQ(messages.errors, QStringList{"Could not determine type of stream"});
    EXPECT_EQ(messages.shown.last(), "Could not determine type of stream.") << "in the platform's error box";
}

TEST_F(RunControl, NextRotatesTheFieldsDuringARun)
{
    start(0, 6);
    clock.advance(10 * second);
    ui().nextButton->click();
    EXPECT_EQ(ui().slotFileFields[0]->text(), slotFile(2));
    EXPECT_TRUE(run().pauseCountdown().isRunning());
}

} // namespace
