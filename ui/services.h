#pragma once

class DesktopOpener;
class Messages;
class TimerEngine;

// The platform services the window stands on; the program passes the real
// ones, tests pass fakes.
struct Services {
    Messages &messages;
    TimerEngine &timers;
    DesktopOpener &desktop;
};
