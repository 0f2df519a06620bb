// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sleep_inhibitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <chrono>
#include <optional>

class QDBusMessage;

// Holds one inhibit request over D-Bus, asking in turn: the desktop portal
// (suspend and idle), the session's screen saver, and logind on the system
// bus. Every call is asynchronous and bounded, so a desktop service that
// never answers costs a run nothing but its request.
class DBusSleepInhibitor : public QObject, public SleepInhibitor {
    Q_OBJECT
public:
    // The desktop's own buses, connected to when a hold first needs them, so
    // that the program's start never waits for them. The reason is the user's to read
    // in the desktop's list of what keeps it awake.
    explicit DBusSleepInhibitor(QString reason);
    // Given buses (private ones in tests); answerLimit bounds each call.
    DBusSleepInhibitor(QString reason, QDBusConnection session, QDBusConnection system,
                       std::chrono::milliseconds answerLimit);
    ~DBusSleepInhibitor() override;

    void hold() override;
    void release() override;

private:
    enum class Way { Portal, ScreenSaver, Login };

    void ask(Way way);
    void answered(Way way, const QDBusMessage &reply);
    void askAfter(Way way);
    void giveBack();
    QDBusConnection &busFor(Way way);

    QString m_reason;
    std::optional<QDBusConnection> m_session;
    std::optional<QDBusConnection> m_system;
    std::chrono::milliseconds m_answerLimit;
    bool m_wanted = false;
    bool m_asking = false;
    std::optional<Way> m_held;
    int m_requests = 0;
    QString m_portalRequest;
    uint m_screenSaverCookie = 0;
    QDBusUnixFileDescriptor m_loginLock;
};
