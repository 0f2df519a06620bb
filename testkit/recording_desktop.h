// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/desktop_opener.h"

#include <QFileInfo>
#include <QStringList>

// Records every open request instead of starting anything; a request
// succeeds when its document exists, as on a desktop that can open it.
class RecordingDesktop : public DesktopOpener {
public:
    bool open(const QString &absolutePath) override
    {
        requests << absolutePath;
        return QFileInfo::exists(absolutePath);
    }

    QStringList requests;
};
