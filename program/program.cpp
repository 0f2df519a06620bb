// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program.h"

// Wires sound, set-up, run and window together; the first constructor passes m_preciseTimers on
// merely as a reference, and the second builds it before the members that use it.
Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep)
    : Program(messages, desktop, sleep, m_preciseTimers)
{
}

Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep, TimerEngine &timers)
    : run(setup, timers, sound.media, sound.volume, sleep),
      window(messages, desktop, setup, run)
{
    QObject::connect(&sound.outputs, &SoundOutputs::listed, &run, &Run::outputsListed);
}

void Program::show()
{
    // The watch for the first paint is set before showing, so that paint cannot be missed.
    sound.warmUpAfterFirstPaint(window);
    window.show();
}
