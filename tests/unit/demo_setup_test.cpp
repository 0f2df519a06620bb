// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/demo_setup.h"
#include "testkit/file_bytes.h"
#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QFile>
#include <QLineEdit>
#include <QSet>

namespace {

// Runs makeDemo on the fixture's start folder and checks the window that then comes up, first on a
// fresh folder and then over a setup the user has changed. The help page is written in the
// constructor, because makeDemo is handed its path and needs it to exist.
struct DemoSetUp : FormFixture {
    QString help = startDir.file("help-source.htm");

    DemoSetUp()
    {
        writeFile(help, "<html>help</html>");
    }
};

TEST_F(DemoSetUp, FillsTheWindowWithSixDistinctSoundsReadyToStart)
{
    makeDemo(startDir.path(), help);
    showAndActivate();
    EXPECT_TRUE(messages.shown.isEmpty());
    QSet<QByteArray> sounds;
    QSet<int> levels;
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        const std::optional<QByteArray> read = readFile(ui().slotFileFields[i]->text());
        // Ends the test here, since an empty optional must not be read below.
        ASSERT_TRUE(read) << ui().slotFileFields[i]->text().toStdString();
        const QByteArray &bytes = *read;
        EXPECT_TRUE(bytes.startsWith("RIFF"));
        sounds << bytes;
        levels << ui().slotLevelFields[i]->value();
        EXPECT_TRUE(ui().slotPauseFields[i]->value() == 0 || ui().slotPauseFields[i]->value() == 1);
    }
    // The set drops equal contents, so a full count proves that no two slots hold the same sound.
    // The levels need only two different values among them.
    EXPECT_EQ(sounds.size(), RingSetup::slotCount);
    EXPECT_GT(levels.size(), 1);
    EXPECT_TRUE(QFile::exists(startDir.file("2.htm")));
}

TEST_F(DemoSetUp, RunningItAgainKeepsTheUsersChanges)
{
    makeDemo(startDir.path(), help);
    showAndActivate();
    ui().slotFileFields[0]->setText("/my/own.wav");
    ui().startDelayField->setValue(3);
    ASSERT_TRUE(form->close());
    // Removed between the two runs, so that the second has something to restore while the changed
    // name and delay must survive it.
    QFile::remove(startDir.file("chime.wav"));

    makeDemo(startDir.path(), help);
    restart();
    showAndActivate();
    EXPECT_EQ(ui().slotFileFields[0]->text(), "/my/own.wav");
    EXPECT_EQ(ui().startDelayField->value(), 3);
    EXPECT_TRUE(QFile::exists(startDir.file("chime.wav"))) << "a missing sound comes back";
}

} // namespace
