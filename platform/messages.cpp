// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messages.h"

// Compares UTF-16 units: "Disk full" becomes "Disk full.", an empty text stays empty.
QString errorBoxText(const QString &errorText)
{
    if (!errorText.isEmpty() && errorText.back() > QChar(u'.'))
        return errorText + u'.';
    return errorText;
}
