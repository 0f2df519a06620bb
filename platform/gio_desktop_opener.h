// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop_opener.h"

// Opens documents the freedesktop way, through GIO: the desktop's default
// application for the document's type is looked up and started with the
// document, which never passes through a shell. Needs no helper program
// such as xdg-open.
class GioDesktopOpener : public DesktopOpener {
public:
    bool open(const QString &absolutePath) override;
};
