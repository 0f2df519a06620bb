#pragma once

#include "tests/support/qt_printers.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/recording_messages.h"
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
    RecordingDesktop desktop;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(Services{messages, clock, desktop});

    // Shows the window and lets its first activation run.
    void showAndActivate()
    {
        form->show();
        QCoreApplication::processEvents();
    }
};
