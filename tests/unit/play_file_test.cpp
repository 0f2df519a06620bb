// SPDX-License-Identifier: GPL-3.0-or-later
// The window's ways to listen to a file reach the run; the rules of playing
// one are the Run's (run_test).
#include "tests/support/form_fixture.h"
#include "ui/file_browser.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

struct PlayingAFile : FormFixture {
    QString makeFile(const QString &name)
    {
        // The temporary QFile creates an empty file and closes it at the end of this statement.
        QFile(startDir.file(name)).open(QIODevice::WriteOnly);
        return startDir.file(name);
    }
};

TEST_F(PlayingAFile, PlayAndADoubleClickOnTheListPlayTheChosenFile)
{
    const QString file = makeFile("bell.wav");
    ui().playButton->click();
    EXPECT_TRUE(media.calls.isEmpty()) << "no file chosen: nothing plays";
    ui().fileBrowser->enterFolder(startDir.path());
    QListWidgetItem *item = ui().fileList->findItems("bell.wav", Qt::MatchExactly).first();
    item->setSelected(true);
    ui().playButton->click();
    EXPECT_EQ(media.calls, (QStringList{"open " + file, "play"}));
    EXPECT_EQ(run().nowPlaying(), file);

    emit ui().fileList->itemDoubleClicked(item);
    EXPECT_EQ(media.calls.mid(2), (QStringList{"close", "open " + file, "play"}));
}

TEST_F(PlayingAFile, DoubleClickingANameFieldPlaysItsTextEvenThePlaceholder)
{
    showAndActivate();
    // Starts an empty record, so that the comparison below sees nothing that showing the window
    // may have left.
    messages = RecordingMessages();
    QTest::mouseDClick(ui().slotFileFields[2], Qt::LeftButton);
    EXPECT_EQ(messages.messages, QStringList{"Файл \"перетащите сюда имя файла\" не найден."});

    // Read as a URL, this name would be cut at the # or the ?, so the whole path has to arrive.
    const QString file = makeFile("a #1?.wav");
    ui().slotFileFields[2]->setText(file);
    QTest::mouseDClick(ui().slotFileFields[2], Qt::LeftButton);
    EXPECT_EQ(media.opened, file);

    ui().slotFileFields[3]->setText("");
    media.calls.clear();
    QTest::mouseDClick(ui().slotFileFields[3], Qt::LeftButton);
    EXPECT_TRUE(media.calls.isEmpty()) << "an empty name plays nothing";
}

TEST_F(PlayingAFile, AStalledFileIsNamedInTheProgramsBox)
{
    const QString file = makeFile("stuck.wav");
    ui().slotFileFields[0]->setText(file);
    QTest::mouseDClick(ui().slotFileFields[0], Qt::LeftButton);
    // Silent a second, then silent a second again once opened afresh.
    media.completeOpen();
    clock.advance(1000);
    media.completeOpen();
    clock.advance(1000);
    EXPECT_EQ(messages.messages, QStringList{"Файл " + file + " испорчен. Операция остановлена."});
}

} // namespace
