// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sleep_inhibitor.h"

#include <QStringList>

// Records what the window asks of the desktop's sleep, and whether a
// request would be held now.
class RecordingSleepInhibitor : public SleepInhibitor {
public:
    void hold() override
    {
        calls << QStringLiteral("hold");
        held = true;
    }
    void release() override
    {
        calls << QStringLiteral("release");
        held = false;
    }

    QStringList calls;
    bool held = false;
};
