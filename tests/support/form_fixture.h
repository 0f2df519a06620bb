#pragma once

#include "testkit/recording_desktop.h"
#include "testkit/recording_messages.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/fake_output_volume.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/virtual_clock.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

// The window on fake services, in a scratch start directory.
struct FormFixture : testing::Test {
    ScratchWorkingDir startDir;
    VirtualClock clock;
    RecordingMessages messages;
    FakeMediaPlayer media;
    FakeOutputVolume volume;
    RecordingDesktop desktop;
    RecordingSleepInhibitor sleep;
    std::unique_ptr<MainWindow> form = makeForm();

    std::unique_ptr<MainWindow> makeForm()
    {
        return std::make_unique<MainWindow>(Services{messages, clock, media, volume, desktop, sleep});
    }

    // Shows the window and lets its first activation run.
    void showAndActivate()
    {
        form->show();
        QCoreApplication::processEvents();
    }
};
