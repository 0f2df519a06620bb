#pragma once

class DesktopOpener;
class MediaControl;
class Messages;
class SleepInhibitor;
class TimerEngine;
class VolumeControl;

// The platform services the window stands on; the program passes the real
// ones, tests pass fakes.
struct Services {
    Messages &messages;
    TimerEngine &timers;
    MediaControl &media;
    VolumeControl &volume;
    DesktopOpener &desktop;
    SleepInhibitor &sleep;
};
