#include "platform/handler_edge.h"
#include "tests/support/form_fixture.h"
#include "ui/file_browser.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

struct PlayingAFile : FormFixture {
    QString makeFile(const QString &name)
    {
        QFile(startDir.file(name)).open(QIODevice::WriteOnly);
        return startDir.file(name);
    }

    void listen(const QString &path)
    {
        form->CurrentFile = path;
        form->PlayFile();
    }

    void fillSlots()
    {
        for (int i = 0; i < TForm1::SlotCount; ++i)
            form->EF[i]->setText(makeFile(QStringLiteral("slot%1.wav").arg(i + 1)));
    }

    void poll(int ticks = 1) { clock.advance(100 * ticks); }
};

TEST_F(PlayingAFile, ListeningShowsProgressAndEndsAtTheEndWithoutTouchingSlotsOrVolume)
{
    fillSlots();
    const QString file = makeFile("bell.wav");
    form->FileBrowser1->enterFolder(startDir.path());
    form->FileListBox1->findItems("bell.wav", Qt::MatchExactly).first()->setSelected(true);
    form->Button1->click();
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"}));
    EXPECT_TRUE(form->Timer3.isRunning());

    media.positionMs = 2500;
    poll();
    EXPECT_EQ(form->Gauge1->progress(), 50);
    media.positionMs = 4975; // 99.5 %
    poll();
    EXPECT_EQ(form->Gauge1->progress(), 100);
    media.finish();
    poll();
    EXPECT_EQ(media.calls.mid(2), (QStringList{"stop", "close"}));
    EXPECT_EQ(form->Gauge1->progress(), 0);
    EXPECT_FALSE(form->Timer3.isRunning());
    EXPECT_TRUE(form->MediaPlayer1.FileName.isEmpty());
    EXPECT_EQ(form->EF[0]->text(), startDir.file("slot1.wav"));
    EXPECT_TRUE(volume.history.empty());
}

TEST_F(PlayingAFile, TheEndOfARunsFileGivesThePauseVolumeRotatesAndStartsThePause)
{
    for (bool muteInPauses : {true, false}) {
        fillSlots();
        form->CheckBox1->setChecked(muteInPauses);
        form->Run.Running = 1;
        form->SavedLeft = 1000;
        form->SavedRight = 2000;
        listen(form->EF[0]->text());
        media.finish();
        poll();
        EXPECT_EQ(volume.current, (muteInPauses ? ChannelLevels{0, 0} : ChannelLevels{1000, 2000}));
        EXPECT_EQ(form->EF[5]->text(), startDir.file("slot1.wav"));
        EXPECT_EQ(form->Timer1.interval(), 1000);
        form->Timer1.setInterval(0);
    }
}

TEST_F(PlayingAFile, AFileThatNeverStartsIsGivenUpAfterTenSecondsOfPolls)
{
    for (int running : {0, 1}) {
        fillSlots();
        messages = RecordingMessages();
        media.calls.clear();
        form->Run.Running = running;
        const QString file = form->EF[0]->text();
        listen(file);
        poll(100);
        EXPECT_TRUE(form->Timer3.isRunning()) << "100 polls are still within the ten seconds";
        poll();
        EXPECT_FALSE(form->Timer3.isRunning());
        EXPECT_EQ(messages.messages, running ? QStringList{}
                                             : QStringList{"Файл " + file + " испорчен. Операция остановлена."});
        EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"})) << "neither stopped nor closed";
        EXPECT_EQ(form->EF[0]->text(), running ? startDir.file("slot2.wav") : file);
        EXPECT_EQ(form->Timer1.isRunning(), running == 1);
        form->Timer1.setInterval(0);
        media.close();
    }
}

TEST_F(PlayingAFile, AMissingFileIsNamedAndNothingChanges)
{
    const QString gone = startDir.file("gone.wav");
    listen(gone);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"" + gone + "\" не найден."});
    EXPECT_TRUE(media.calls.isEmpty());
    EXPECT_FALSE(form->Timer3.isRunning());
}

TEST_F(PlayingAFile, DoubleClickingANameFieldPlaysItsTextEvenThePlaceholder)
{
    showAndActivate();
    messages = RecordingMessages();
    QTest::mouseDClick(form->EF[2], Qt::LeftButton);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"перетащите сюда имя файла\" не найден."});

    const QString file = makeFile("a #1?.wav");
    form->EF[2]->setText(file);
    QTest::mouseDClick(form->EF[2], Qt::LeftButton);
    EXPECT_EQ(media.opened, file);

    form->EF[3]->setText("");
    media.calls.clear();
    QTest::mouseDClick(form->EF[3], Qt::LeftButton);
    EXPECT_TRUE(media.calls.isEmpty()) << "an empty name plays nothing";
}

TEST_F(PlayingAFile, ASecondFileClosesTheFirst)
{
    const QString first = makeFile("first.wav");
    const QString second = makeFile("second.wav");
    listen(first);
    media.positionMs = 1000;
    poll(3);
    listen(second);
    EXPECT_EQ(media.calls, (QStringList{"open " + first, "play", "close", "open " + second, "play"}));
    EXPECT_EQ(form->Run.PlayTicks, 0);
    EXPECT_EQ(form->MediaPlayer1.FileName, second);
}

TEST_F(PlayingAFile, AFileTheDeviceRefusesShowsItsTextAndStopsAnEarlierPoll)
{
    const QString good = makeFile("good.wav");
    const QString bad = makeFile("bad.wav");
    media.failures[bad] = "Could not determine type of stream.";
    listen(good);
    form->CurrentFile = bad;
    runHandler(messages, [&] { form->PlayFile(); });
    EXPECT_EQ(messages.shown, QStringList{"Could not determine type of stream."});
    EXPECT_FALSE(form->Timer3.isRunning());
    EXPECT_FALSE(media.isOpen());
    poll(200);
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(PlayingAFile, AZeroLengthLeavesTheGaugeAndEndsTheWatchAtOnce)
{
    const QString file = makeFile("empty.wav");
    media.lengthOnOpen = 0;
    form->Gauge1->setProgress(30);
    listen(file);
    poll();
    EXPECT_FALSE(form->Timer3.isRunning());
    EXPECT_EQ(media.calls.mid(2), (QStringList{"stop", "close"}));
}

TEST_F(PlayingAFile, StoppingWithNothingOpenDoesNothing)
{
    form->StopPlayback();
    EXPECT_TRUE(media.calls.isEmpty());
}

} // namespace
