// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QGuiApplication;
class QSocketNotifier;

// The desktop asking the program to end: SIGTERM (log-out, shutdown, systemd),
// SIGHUP (its terminal went away), SIGINT (Ctrl+C) and the session manager's
// "die" at the end of the session. Each arrives as `requested` on the event
// loop's thread. The session manager's save before a log-out is none of
// them: the user may still cancel that log-out. One watcher at a time: the
// signal handlers it installs are the process's own.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QGuiApplication &application);
    ~EndRequests() override;

signals:
    void requested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
