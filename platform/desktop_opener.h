// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop's "open" request for a document: the desktop starts whatever
// application it associates with the document's type.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;

    // False when the document does not exist or nothing could be started
    // for it.
    virtual bool open(const QString &absolutePath) = 0;
};
