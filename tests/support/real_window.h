#pragma once

#include "testkit/real_services_window.h"
#include "tests/support/scratch_dir.h"

// The start directory comes first, so that the window is made in it.
struct ScratchStartDir {
    ScratchWorkingDir startDir;
};

// The window on the real services, in a start directory of its own.
struct RealWindow : ScratchStartDir, RealServicesWindow {};
