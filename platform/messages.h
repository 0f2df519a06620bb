// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every message of the program goes through here, so that tests can record
// them, or do work while a box is "on the screen".
class Messages {
public:
    virtual ~Messages() = default;

    // The program's own message box: modal, one "OK" button, the
    // application's title; returns once it is closed.
    virtual void showMessage(const QString &text) = 0;

    // The platform's error box for a failure's text (see errorBoxText).
    virtual void showError(const QString &text) = 0;
};

// The error box ends a text with a full stop when its last character sorts
// after "." (letters and digits do; ".", "!", ")" and "," do not).
QString errorBoxText(const QString &errorText);
