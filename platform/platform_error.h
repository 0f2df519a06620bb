// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by a platform service (file system, media device, ...).
// Thrown by the layers and caught at the edge of each event handler, which
// shows the error box and abandons the rest of the handler.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}

    const QString &text() const { return m_text; }

private:
    QString m_text;
};
