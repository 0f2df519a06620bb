// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/messages.h"

#include <QStringList>
#include <functional>

// Records every box instead of showing it. whileShown, when set, runs as if
// the user took that long to close the box (timers may tick meanwhile).
class RecordingMessages : public Messages {
public:
    void showMessage(const QString &text) override
    {
        messages << text;
        shown << text;
        if (whileShown)
            whileShown(text);
    }

    void showError(const QString &text) override
    {
        errors << text;
        shown << errorBoxText(text);
        if (whileShown)
            whileShown(text);
    }

    QStringList messages;
    QStringList errors;
    QStringList shown; // both kinds, in order, as displayed
    std::function<void(const QString &)> whileShown;
};
