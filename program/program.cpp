#include "program/program.h"

Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep)
    : Program(messages, desktop, sleep, m_preciseTimers)
{
}

Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep, TimerEngine &timers)
    : run(setup, timers, sound.mediaControl, sound.volumeControl, sleep),
      window(messages, desktop, setup, run)
{
}

void Program::show()
{
    sound.warmUpAfterFirstPaint(window);
    window.show();
}
