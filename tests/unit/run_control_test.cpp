#include "tests/support/form_fixture.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr std::int64_t second = 1000;

struct RunControl : FormFixture {
    RunControl()
    {
        for (int i = 0; i < TForm1::SlotCount; ++i) {
            const QString path = startDir.file(QStringLiteral("slot%1.wav").arg(i + 1));
            QFile(path).open(QIODevice::WriteOnly);
            form->EF[i]->setText(path);
            form->SEv[i]->setValue(i + 1);
        }
    }

    QString slotFile(int number) const { return startDir.file(QStringLiteral("slot%1.wav").arg(number)); }

    void start(int delayHours, int pauseMinutes)
    {
        form->SEzad->setValue(delayHours);
        for (SpinField *pause : form->ET)
            pause->setValue(pauseMinutes);
        form->Button3->click();
    }

    // Lets the playing file end at the next poll.
    void endPlayback()
    {
        media.finish();
        clock.advance(100);
    }
};

TEST_F(RunControl, StartSilencesTheOutputAndShowsTheRun)
{
    start(1, 6);
    EXPECT_EQ(form->Run.Running, 1);
    EXPECT_EQ(form->SavedLeft, 40000);
    EXPECT_EQ(form->SavedRight, 30000);
    EXPECT_EQ(volume.current, (ChannelLevels{0, 0}));
    EXPECT_FALSE(form->StaticText1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->SEzad->isVisibleTo(form.get()));
    EXPECT_TRUE(form->Label3->isVisibleTo(form.get()));
    EXPECT_EQ(form->Timer2.interval(), 1000);
}

TEST_F(RunControl, NoDelayAndNoPausePlaysSlotOneAfterTwoSeconds)
{
    start(0, 0);
    clock.advance(second);
    EXPECT_FALSE(form->Timer2.isRunning());
    EXPECT_TRUE(form->Timer1.isRunning());
    EXPECT_TRUE(media.calls.isEmpty());
    clock.advance(second);
    EXPECT_EQ(form->Label1->text(), "Play");
    EXPECT_EQ(media.opened, slotFile(1));
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191}));
    EXPECT_EQ(form->Run.TickCount, 0);
}

TEST_F(RunControl, CountdownsShowWhatIsLeftInTheLabelsAndGauge)
{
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
    const Case cases[] = {
        {"one-hour delay", 1, 6,
         {{1, "До старта осталось  0:59:59", "Timer", 0},
          {3599, "До старта осталось  0:0:1", "Timer", 100},
          {3600, "До старта осталось  0:0:1", "Timer", 0}}},
        {"six-minute pause", 0, 6, {{2, "", "5:59", 0}, {181, "", "3:0", 50}, {361, "", "Play", 0}}},
    };
    for (const Case &c : cases) {
        form = makeForm();
        for (int i = 0; i < TForm1::SlotCount; ++i)
            form->EF[i]->setText(slotFile(i + 1));
        form->Label3->setText("");
        start(c.hours, c.minutes);
        std::int64_t now = 0;
        for (const Step &step : c.steps) {
            clock.advance((step.at - now) * second);
            now = step.at;
            if (c.hours > 0) {
                EXPECT_EQ(form->Label3->text(), QString::fromUtf8(step.label3)) << c.what << " at " << now;
            }
            EXPECT_EQ(form->Label1->text(), QString::fromUtf8(step.label1)) << c.what << " at " << now;
            EXPECT_EQ(form->Gauge2->progress(), step.gauge2) << c.what << " at " << now;
        }
        form->Button2->click();
    }
}

TEST_F(RunControl, APauseShortenedBelowTheTimeCountedEndsAtTheNextTick)
{
    start(0, 6);
    clock.advance(1 * second + 150 * second);
    form->ET[0]->setValue(2);
    EXPECT_TRUE(media.calls.isEmpty());
    clock.advance(second);
    EXPECT_EQ(form->Label1->text(), "Play");
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunControl, APauseFieldHoldingNoNumberCannotEndThePause)
{
    start(0, 0);
    form->ET[0]->setText("abc");
    clock.advance(1 * second + 3 * second);
    EXPECT_EQ(form->Label1->text(), "0:-3");
    EXPECT_TRUE(form->Timer1.isRunning());
    EXPECT_TRUE(media.calls.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    form->ET[0]->setText("0");
    clock.advance(second);
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunControl, HiddenDelayDisplayFreezesOnlyTheDelay)
{
    form->CheckBox2->setChecked(true);
    form->Label3->setText("Программа запущена");
    start(1, 1);
    clock.advance(3600 * second);
    EXPECT_EQ(form->Label3->text(), "Программа запущена");
    EXPECT_EQ(form->Gauge2->progress(), 0);
    clock.advance(30 * second);
    EXPECT_EQ(form->Label1->text(), "0:30");
    EXPECT_EQ(form->Gauge2->progress(), 50);
}

TEST_F(RunControl, StartIsRefusedWhileASlotHoldsNoFile)
{
    struct Case {
        int slot;
        QString name;
        QString message;
    };
    const Case cases[] = {
        {2, "перетащите сюда имя файла",
         "Замените все надписи \"перетащите сюда имя файла\"\r на имена файлов или сотрите."},
        {3, "", "Файл \"\" не найден. Операция остановлена."},
        {5, "/nowhere/x.wav", "Файл \"/nowhere/x.wav\" не найден. Операция остановлена."},
    };
    for (const Case &c : cases) {
        const QString kept = form->EF[c.slot]->text();
        form->EF[c.slot]->setText(c.name);
        messages = RecordingMessages();
        form->Button3->click();
        EXPECT_EQ(messages.messages, QStringList{c.message});
        EXPECT_EQ(form->Run.Running, 0);
        EXPECT_FALSE(form->Timer2.isRunning());
        EXPECT_TRUE(volume.history.empty());
        EXPECT_TRUE(sleep.calls.isEmpty());
        form->EF[c.slot]->setText(kept);
    }
}

TEST_F(RunControl, StopDuringPlaybackSilencesAtOnceAndShowsIdle)
{
    start(0, 0);
    clock.advance(2 * second);
    media.positionMs = 2000;
    clock.advance(100);
    media.calls.clear();
    form->Button2->click();
    EXPECT_EQ(media.calls, (QStringList{"stop", "close"}));
    EXPECT_EQ(form->Gauge1->progress(), 0);
    EXPECT_EQ(form->Gauge2->progress(), 0);
    EXPECT_EQ(form->Label1->text(), "Timer");
    EXPECT_EQ(form->Run.Running, 0);
    EXPECT_FALSE(form->Label3->isVisibleTo(form.get()));
    EXPECT_TRUE(form->StaticText1->isVisibleTo(form.get()));
    EXPECT_TRUE(form->SEzad->isVisibleTo(form.get()));
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191})) << "the level is not given back";
    for (Timer *t : {&form->Timer1, &form->Timer2, &form->Timer3})
        EXPECT_FALSE(t->isRunning());
}

TEST_F(RunControl, ARunKeepsTheMachineAwakeFromStartUntilStop)
{
    start(1, 6);
    EXPECT_TRUE(sleep.held);
    form->Button3->click();
    clock.advance(3 * second);
    EXPECT_TRUE(sleep.held) << "a start during the run holds on";
    form->Button2->click();
    EXPECT_FALSE(sleep.held);
}

TEST_F(RunControl, EachSlotsFileIsReadiedASecondBeforeItsPauseEnds)
{
    start(0, 1);
    clock.advance(59 * second);
    EXPECT_EQ(media.prepared, "") << "a minute's pause, 58 s in";
    clock.advance(second);
    EXPECT_EQ(media.prepared, slotFile(1));
    clock.advance(second);
    EXPECT_EQ(media.opened, slotFile(1));
    endPlayback();
    clock.advance(59 * second);
    EXPECT_EQ(media.prepared, slotFile(2)) << "the slot that moved up";
    form->Button2->click();
    EXPECT_EQ(media.prepared, "") << "a stopped run lets go of it";

    for (SpinField *pause : form->ET)
        pause->setValue(0);
    form->Button3->click();
    clock.advance(second);
    EXPECT_EQ(media.prepared, slotFile(2)) << "a zero pause, as the delay ends";
    clock.advance(second);
    endPlayback();
    EXPECT_EQ(media.prepared, slotFile(3)) << "a zero pause, as the play before it ends";
}

TEST_F(RunControl, TheRunGoesRoundTheRingAtEachSlotsLevel)
{
    form->CheckBox1->setChecked(false);
    start(0, 0);
    clock.advance(second);
    QStringList played;
    for (int play = 0; play < 8; ++play) {
        clock.advance(second);
        played << QFileInfo(media.opened).baseName();
        EXPECT_EQ(volume.current.left, quint16((play % 6 + 1) * 8192 - 1));
        endPlayback();
        EXPECT_EQ(volume.current, (ChannelLevels{40000, 30000})) << "the user's level in the pause";
    }
    EXPECT_EQ(played, (QStringList{"slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot1", "slot2"}));
}

TEST_F(RunControl, AMissingFileHaltsTheRunUntilStopOrANewStart)
{
    start(0, 0);
    QFile::remove(slotFile(1));
    clock.advance(2 * second);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"" + slotFile(1) + "\" не найден."});
    EXPECT_EQ(form->Run.Running, 1);
    EXPECT_EQ(form->Label1->text(), "Play");
    EXPECT_TRUE(form->Label3->isVisibleTo(form.get()));
    EXPECT_EQ(volume.current, (ChannelLevels{8191, 8191}));
    clock.advance(60 * second);
    for (Timer *t : {&form->Timer1, &form->Timer2, &form->Timer3})
        EXPECT_FALSE(t->isRunning());

    // A file the user plays and lets end carries the run on to the next pause.
    form->CurrentFile = slotFile(4);
    form->PlayFile();
    endPlayback();
    EXPECT_EQ(form->EF[0]->text(), slotFile(2));
    EXPECT_TRUE(form->Timer1.isRunning());

    form->Button2->click();
    EXPECT_EQ(form->Run.Running, 0);
}

TEST_F(RunControl, ADeviceErrorHaltsAndAbandonsTheRestOfTheTick)
{
    media.failures[slotFile(1)] = "Could not determine type of stream.";
    start(0, 1);
    clock.advance(1 * second + 59 * second);
    EXPECT_EQ(form->Gauge2->progress(), 98);
    clock.advance(second);
    EXPECT_EQ(messages.shown, QStringList{"Could not determine type of stream."});
    EXPECT_EQ(form->Run.TickCount, 60) << "not reset";
    EXPECT_EQ(form->Gauge2->progress(), 98) << "keeps its last figure";
    EXPECT_FALSE(form->Timer1.isRunning());
    EXPECT_EQ(form->Run.Running, 1);

    media.failures.clear();
    form->Button3->click();
    EXPECT_EQ(form->SavedLeft, 8191) << "the level of that moment is saved";
    EXPECT_TRUE(form->Timer2.isRunning());
}

TEST_F(RunControl, CountdownsKeepRunningWhileAMessageIsOnTheScreen)
{
    start(0, 1);
    clock.advance(second);
    // The user listens to a missing file during the pause and reads the
    // message for two minutes: the pause ends and slot 1 plays meanwhile.
    messages.whileShown = [&](const QString &) {
        messages.whileShown = nullptr;
        clock.advance(120 * second);
    };
    form->CurrentFile = startDir.file("missing.wav");
    form->PlayFile();
    EXPECT_EQ(media.opened, slotFile(1));
}

TEST_F(RunControl, PlayingAFileDuringThePauseMovesTheWaitingSlotOnUnplayed)
{
    start(0, 1);
    clock.advance(second + 10 * second);
    form->CurrentFile = slotFile(5);
    form->PlayFile();
    endPlayback();
    EXPECT_EQ(form->EF[0]->text(), slotFile(2));
    EXPECT_EQ(form->EF[5]->text(), slotFile(1));
    clock.advance(50 * second);
    EXPECT_EQ(media.opened, slotFile(2)) << "the pause went on with the seconds already counted";
}

TEST_F(RunControl, AFileEndingDuringTheDelayStartsThePauseBesideIt)
{
    start(1, 1);
    clock.advance(10 * second);
    form->CurrentFile = slotFile(3);
    form->PlayFile();
    endPlayback();
    EXPECT_TRUE(form->Timer1.isRunning());
    EXPECT_TRUE(form->Timer2.isRunning());
    const int before = form->Run.TickCount;
    clock.advance(second);
    EXPECT_EQ(form->Run.TickCount, before + 2) << "both countdowns add to the shared count";
}

} // namespace
