#pragma once

#include "platform/media_device.h"

#include <QString>

// The window's media player: the device, and the file name it was last
// given. Only the end of a file clears the name; a closed device keeps it.
struct MediaPlayer {
    MediaDevice &device;
    QString FileName;
};
