// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ring_setup.h"
#include "app/settings_file.h"
#include "app/setup_lines.h"
#include "platform/platform_error.h"
#include "resources/texts.h"

#include <gtest/gtest.h>

namespace {

// Each slot as "file|pause|level", with "?" after a pause that holds no
// number.
QStringList rows(const RingSetup &setup)
{
    // One string for each slot lets a test compare the whole ring at once, order included.
    QStringList result;
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        const RingSetup::Slot &slot = setup.slotAt(i);
        result << slot.file + u'|' + QString::number(slot.pauseMinutes) + (slot.pauseHoldsNumber ? "" : "?") + u'|'
                      + QString::number(slot.level);
    }
    return result;
}

// Each test begins with a new ring at its starting values; those that need distinct slots call
// fill() first.
struct Ring : testing::Test {
    RingSetup setup;

    // No two slots share a value, so a misplaced one shows: slot 0 becomes "/sounds/1.wav|10|1"
    // and slot 5 "/sounds/6.wav|15|6".
    void fill()
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            setup.setFile(i, QStringLiteral("/sounds/%1.wav").arg(i + 1));
            setup.setPause(i, 10 + i);
            setup.setLevel(i, i + 1);
        }
    }
};

TEST_F(Ring, StartsWithPlaceholdersAndTheDesignedValues)
{
    EXPECT_EQ(setup.firstFile(), texts::placeholder());
    EXPECT_EQ(rows(setup).last(), texts::placeholder() + "|6|4");
    EXPECT_EQ(setup.startDelayHours(), 0);
    EXPECT_TRUE(setup.muteInPauses());
    EXPECT_FALSE(setup.delayDisplayHidden());
}

TEST_F(Ring, RotationMovesEverySlotUpAndTheFirstToTheEndAndSixBringItBack)
{
    fill();
    const QStringList start = rows(setup);
    setup.rotate();
    EXPECT_EQ(rows(setup), (QStringList{"/sounds/2.wav|11|2", "/sounds/3.wav|12|3", "/sounds/4.wav|13|4",
                                        "/sounds/5.wav|14|5", "/sounds/6.wav|15|6", "/sounds/1.wav|10|1"}));
    EXPECT_EQ(setup.firstFile(), "/sounds/2.wav");
    EXPECT_EQ(setup.firstPause().minutes, 11);
    EXPECT_EQ(setup.firstLevel(), 2);
    // Counts from 1 because one rotation is already done; five more make the full circle.
    for (int i = 1; i < RingSetup::slotCount; ++i)
        setup.rotate();
    EXPECT_EQ(rows(setup), start);
}

TEST_F(Ring, RotationBringsValuesIntoRangeAndNamesAcrossUnchanged)
{
    fill();
    setup.setFile(1, "");
    setup.setPause(1, 0, false);
    setup.setLevel(1, 9);
    setup.setPause(2, -4);
    setup.setLevel(2, -1);
    setup.setPause(3, 2147483647);
    setup.setFile(3, "  odd name ");
    setup.rotate();
    // Slots 1 to 3 have moved up to rows 0 to 2. Pauses are held to 0 to 60 and levels to 0 to 8,
    // so 9 became 8 and -4 became 0. The first row has no "?", so a pause that held no number
    // comes out of the rotation as a plain 0.
    EXPECT_EQ(rows(setup).mid(0, 3), (QStringList{"|0|8", "/sounds/3.wav|0|0", "  odd name |60|4"}));
}

TEST_F(Ring, EveryChangeIsAnnouncedForItsSlot)
{
    QStringList heard;
    QObject::connect(&setup, &RingSetup::fileChanged, [&](int i) { heard << QStringLiteral("file%1").arg(i); });
    QObject::connect(&setup, &RingSetup::pauseChanged, [&](int i) { heard << QStringLiteral("pause%1").arg(i); });
    QObject::connect(&setup, &RingSetup::levelChanged, [&](int i) { heard << QStringLiteral("level%1").arg(i); });
    setup.setFile(2, "a.wav");
    setup.setPause(3, 1);
    setup.setLevel(4, 1);
    // Slots 0 and 5 both still hold the placeholder, so the swap alters no text, yet it is
    // announced for both.
    setup.swapFiles(0, 5);
    EXPECT_EQ(heard, (QStringList{"file2", "pause3", "level4", "file0", "file5"}));
    heard.clear();
    setup.rotate();
    // A file, a pause and a level signal for each of the six slots make 18, including those whose
    // value stayed the same.
    EXPECT_EQ(heard.size(), 3 * RingSetup::slotCount);
}

TEST_F(Ring, SwappingFilesLeavesPausesAndLevelsInTheirRows)
{
    fill();
    setup.swapFiles(0, 4);
    EXPECT_EQ(rows(setup)[0], "/sounds/5.wav|10|1");
    EXPECT_EQ(rows(setup)[4], "/sounds/1.wav|14|5");
}

TEST_F(Ring, ASavedSetupLoadsBackWithValuesBroughtIntoRange)
{
    fill();
    // The setters take values beyond the range and the saved lines repeat them; they are brought
    // into range on loading.
    setup.setStartDelayHours(30);
    setup.setPause(2, 99);
    setup.setLevel(5, -3);
    const SettingsLines lines = setupLines(setup);
    EXPECT_EQ(lines[0], "30") << "a value is saved as the user left it";
    EXPECT_EQ(lines[settingsLine(2, SlotLine::Pause)], "99");

    // A second ring, so that the values checked below can have come from nowhere but the lines.
    RingSetup loaded;
    loadSetup(loaded, lines);
    EXPECT_EQ(loaded.startDelayHours(), RingSetup::maxStartDelayHours);
    EXPECT_EQ(loaded.slotAt(2).pauseMinutes, RingSetup::maxPauseMinutes);
    EXPECT_EQ(loaded.slotAt(5).level, 0);
    EXPECT_EQ(loaded.slotAt(4).file, "/sounds/5.wav");
}

TEST_F(Ring, ALoadStopsAtTheFirstLineThatIsNoIntegerKeepingWhatCameBefore)
{
    // Starts from lines that would load, so that "seven" is the sole reason for the failure.
    SettingsLines lines = setupLines(setup);
    lines[0] = "2";
    lines[settingsLine(0, SlotLine::Name)] = "/sounds/new.wav";
    lines[settingsLine(0, SlotLine::Pause)] = "7";
    lines[settingsLine(0, SlotLine::Volume)] = "seven";
    lines[settingsLine(1, SlotLine::Name)] = "/sounds/never.wav";
    // Loading applies each line as it goes and takes nothing back on failure. Slot 0 therefore has
    // its new name and pause beside its starting level 4, and slot 1 is untouched.
    EXPECT_THROW(loadSetup(setup, lines), PlatformError);
    EXPECT_EQ(setup.startDelayHours(), 2);
    EXPECT_EQ(rows(setup)[0], "/sounds/new.wav|7|4");
    EXPECT_EQ(setup.slotAt(1).file, texts::placeholder());
}

} // namespace
