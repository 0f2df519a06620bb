#pragma once

#include "platform/desktop_opener.h"

// Opens documents the freedesktop way, through the desktop's own launcher;
// a file name never passes through a shell.
class XdgDesktopOpener : public DesktopOpener {
public:
    bool open(const QString &absolutePath) override;
};
