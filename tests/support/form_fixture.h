// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ring_setup.h"
#include "playback/run.h"
#include "testkit/recording_desktop.h"
#include "testkit/recording_messages.h"
#include "testkit/recording_sleep_inhibitor.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/fake_output_volume.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/virtual_clock.h"
#include "testkit/window_controls.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

// The window, its set-up and its run on fake services, in a scratch start
// directory.
struct FormFixture : testing::Test {
    ScratchWorkingDir startDir;
    VirtualClock clock;
    RecordingMessages messages;
    FakeMediaPlayer media;
    FakeOutputVolume volume;
    RecordingDesktop desktop;
    RecordingSleepInhibitor sleep;
    std::unique_ptr<RingSetup> m_setup = std::make_unique<RingSetup>();
    std::unique_ptr<::Run> m_run = std::make_unique<::Run>(*m_setup, clock, media, volume, sleep);
    std::unique_ptr<MainWindow> form = std::make_unique<MainWindow>(messages, desktop, *m_setup, *m_run);

    RingSetup &setup() { return *m_setup; }
    ::Run &run() { return *m_run; }

    // The program starts anew in the same start directory, on the same
    // services: a fresh set-up, run and window.
    void restart()
    {
        form.reset();
        m_run.reset();
        m_setup = std::make_unique<RingSetup>();
        m_run = std::make_unique<::Run>(*m_setup, clock, media, volume, sleep);
        form = std::make_unique<MainWindow>(messages, desktop, *m_setup, *m_run);
    }

    // The window's controls, found as a person finds them.
    WindowControls ui() const { return WindowControls(*form); }

    // Shows the window and lets its first activation run.
    void showAndActivate()
    {
        form->show();
        QCoreApplication::processEvents();
    }
};
