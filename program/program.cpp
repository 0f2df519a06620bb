#include "program/program.h"

Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep)
    : Program(messages, desktop, sleep, m_preciseTimers)
{
}

Program::Program(Messages &messages, DesktopOpener &desktop, SleepInhibitor &sleep, TimerEngine &timers)
    : form(Services{messages, timers, sound.media, sound.volume, desktop, sleep})
{
}

void Program::show()
{
    sound.warmUpAfterFirstPaint(form);
    form.show();
}
