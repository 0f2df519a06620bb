#pragma once

class DesktopOpener;
class MediaPlayer;
class Messages;
class OutputVolume;
class SleepInhibitor;
class TimerEngine;

// The platform services the window stands on; the program passes the real
// ones, tests pass fakes.
struct Services {
    Messages &messages;
    TimerEngine &timers;
    MediaPlayer &media;
    OutputVolume &volume;
    DesktopOpener &desktop;
    SleepInhibitor &sleep;
};
