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

constexpr std::int64_t second = 1000;

struct RunControl : FormFixture {
    RunControl()
    {
        for (int i = 0; i < MainWindow::SlotCount; ++i) {
            const QString path = slotFile(i + 1);
            QFile(path).open(QIODevice::WriteOnly);
            form->slotFileFields[i]->setText(path);
            form->slotLevelFields[i]->setValue(i + 1);
        }
    }

    QString slotFile(int number) const { return startDir.file(QStringLiteral("slot%1.wav").arg(number)); }

    void start(int delayHours, int pauseMinutes)
    {
        form->startDelayField->setValue(delayHours);
        for (SpinField *pause : form->slotPauseFields)
            pause->setValue(pauseMinutes);
        form->startButton->click();
    }

    bool shown(QWidget *widget) const { return widget->isVisibleTo(form.get()); }
};

TEST_F(RunControl, StartAndStopShowTheRunAndIdle)
{
    start(1, 6);
    EXPECT_TRUE(form->run().isRunning());
    EXPECT_FALSE(shown(form->startAfterLabel));
    EXPECT_FALSE(shown(form->startDelayField));
    EXPECT_TRUE(shown(form->runStatusLabel));
    clock.advance(1782 * second);
    EXPECT_EQ(form->runStatusLabel->text(), "До старта осталось  0:30:18") << "the delay is read from its field";
    EXPECT_EQ(form->countdownGauge->progress(), 50);

    form->playGauge->setProgress(70);
    form->stopButton->click();
    EXPECT_FALSE(form->run().isRunning());
    EXPECT_TRUE(shown(form->startAfterLabel));
    EXPECT_TRUE(shown(form->startDelayField));
    EXPECT_FALSE(shown(form->runStatusLabel));
    EXPECT_EQ(form->pauseCountdownLabel->text(), "Timer");
    EXPECT_EQ(form->playGauge->progress(), 0);
    EXPECT_EQ(form->countdownGauge->progress(), 0);
}

TEST_F(RunControl, ARefusedStartShowsItsMessage)
{
    form->slotFileFields[3]->setText("");
    form->startButton->click();
    EXPECT_EQ(messages.messages, QStringList{"Файл \"\" не найден. Операция остановлена."});
    EXPECT_FALSE(form->run().isRunning());
}

TEST_F(RunControl, ThePauseSlotOneAndItsLevelAreReadFromTheFields)
{
    start(0, 1);
    clock.advance(second + 60 * second - 2 * second);
    EXPECT_EQ(form->pauseCountdownLabel->text(), "0:2");
    EXPECT_EQ(form->pauseCountdownLabel->width(), form->pauseCountdownLabel->sizeHint().width()) << "the label fits its text";
    form->slotPauseFields[0]->setText("abc");
    clock.advance(5 * second);
    EXPECT_EQ(form->pauseCountdownLabel->text(), "-1:-3") << "a field holding no number counts as 0 and cannot end the pause";
    form->slotPauseFields[0]->setValue(1);
    form->slotFileFields[0]->setText(slotFile(4));
    form->slotLevelFields[0]->setValue(7);
    clock.advance(second);
    EXPECT_EQ(form->pauseCountdownLabel->text(), "Play");
    EXPECT_EQ(media.opened, slotFile(4));
    EXPECT_EQ(volume.current, (ChannelLevels{57343, 57343}));
}

TEST_F(RunControl, TheOptionBoxesReachTheRun)
{
    form->muteInPausesBox->setChecked(false);
    form->hideDelayBox->setChecked(true);
    form->runStatusLabel->setText("Программа запущена");
    start(1, 0);
    volume.answerReads();
    clock.advance(3600 * second);
    EXPECT_EQ(form->runStatusLabel->text(), "Программа запущена") << "no delay display";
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
    media.positionMs = 1000;
    clock.advance(100);
    EXPECT_EQ(form->playGauge->progress(), 25);
    media.finish();
    clock.advance(100);
    EXPECT_EQ(form->playGauge->progress(), 0);
    EXPECT_EQ(form->slotFileFields[0]->text(), slotFile(2));
    EXPECT_EQ(form->slotFileFields[5]->text(), slotFile(1));
    EXPECT_EQ(form->slotLevelFields[5]->value(), 1);
}

TEST_F(RunControl, BoxesFromTheRunAreShownAtItsEdge)
{
    start(0, 1);
    clock.advance(second);
    QFile::remove(slotFile(1));
    clock.advance(60 * second);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"" + slotFile(1) + "\" не найден."});

    form->slotFileFields[0]->setText(slotFile(2));
    form->startButton->click();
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
    form->nextButton->click();
    EXPECT_EQ(form->slotFileFields[0]->text(), slotFile(2));
    EXPECT_TRUE(form->run().pauseCountdown().isRunning());
}

} // namespace
