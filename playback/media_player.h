#pragma once

#include "platform/media_control.h"

#include <QString>

// The run's media player: the control, and the file name it was last given.
// Only the end of a file clears the name; a closed control keeps it.
struct MediaPlayer {
    MediaControl &device;
    QString FileName;
};
