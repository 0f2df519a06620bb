// SPDX-License-Identifier: GPL-3.0-or-later
// The output and ducking choice: kept in a file of its own beside the
// settings file, and an output given for one start only.
#include "app/ring_setup.h"
#include "app/settings_file.h"
#include "app/sound_choice.h"
#include "platform/platform_error.h"
#include "tests/support/scratch_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes sound choices and hand-made files into scratch directories and compares what
// readSoundChoice makes of them, then follows the same choice inside a RingSetup. There the output
// in use and the kept one can differ until the user chooses. bytesOf() serves to show that saving
// a choice leaves the settings file as it was, byte for byte.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SoundChoiceFile, KeepsTheChoiceBesideTheSettingsWhichItLeavesAlone)
{
    ScratchWorkingDir dir;
    EXPECT_EQ(readSoundChoice(dir.path()), SoundChoice{}) << "none kept: the default output, no ducking";
    const SettingsLines settings{"0", "a.wav", "6", "4"};
    writeSettingsFile(dir.path(), settings);
    const QByteArray settingsBytes = bytesOf(dir.file(settingsFileName));

    // The "ä" makes the round trip cover text outside ASCII as well.
    const SoundChoice choice{QStringLiteral("alsa_output.usb-Generic_Käse-00.analog-stereo"), true};
    writeSoundChoice(dir.path(), choice);
    EXPECT_EQ(readSoundChoice(dir.path()), choice);
    EXPECT_EQ(bytesOf(dir.file(settingsFileName)), settingsBytes);
    writeSoundChoice(dir.path(), SoundChoice{});
    EXPECT_EQ(readSoundChoice(dir.path()), SoundChoice{});
}

TEST(SoundChoiceFile, ReadsWhatItKnowsOfAnyFile)
{
    // The rows fix the reading rules: "\r\n" line ends are accepted, unknown lines are skipped,
    // "ducking=yes" does not count as on, and an output line after a first line of 100000
    // characters is not taken up.
    struct Case {
        QByteArray content;
        SoundChoice expected;
    } cases[] = {
        {"", {}},
        {"output=hdmi\r\nducking=on\r\n", {"hdmi", true}},
        {"# later\nvolume=3\nducking=yes\noutput=rtp\n", {"rtp", false}},
        {"output=usb\noutput=\n", {"", false}},
        {QByteArray(100000, 'x') + "\noutput=usb\n", {}},
    };
    for (const Case &c : cases) {
        ScratchWorkingDir dir;
        QFile file(dir.file(soundChoiceFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closing flushes QFile's buffer; without it the read below could miss the content.
        file.close();
        EXPECT_EQ(readSoundChoice(dir.path()), c.expected) << c.content.left(40).toStdString();
    }
}

TEST(SoundChoiceFile, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    ScratchWorkingDir dir;
    writeSoundChoice(dir.path(), {"usb", false});
    // The folder does not exist, so the write has to throw; the choice saved before it must still
    // be readable.
    EXPECT_THROW(writeSoundChoice(dir.file("no-such-folder"), {"hdmi", true}), PlatformError);
    EXPECT_EQ(readSoundChoice(dir.path()), (SoundChoice{"usb", false}));
}

TEST(SoundChoiceSetup, AnOutputForThisStartIsUsedButNotKeptUntilTheUserChooses)
{
    RingSetup setup;
    std::vector<bool> announced;
    // Connected before the load, so that announcements from all five calls below are recorded;
    // only three are expected.
    QObject::connect(&setup, &RingSetup::soundChoiceChanged, [&](bool kept) { announced.push_back(kept); });
    setup.loadSoundChoice({"usb", true});
    EXPECT_EQ(setup.output(), "usb");

    setup.useOutputThisStart("rtp");
    EXPECT_EQ(setup.output(), "rtp");
    // From here the two differ: "rtp" is in use while "usb" stays the kept output.
    EXPECT_EQ(setup.keptSoundChoice(), (SoundChoice{"usb", true}));
    setup.setDucking(false);
    EXPECT_EQ(setup.output(), "rtp") << "a change of ducking keeps the output of this start";
    setup.chooseOutput("usb");
    EXPECT_EQ(setup.output(), "usb") << "the user's choice replaces it, even the one already kept";
    setup.chooseOutput("usb");
    EXPECT_EQ(announced, (std::vector<bool>{false, true, false}));
}

} // namespace
