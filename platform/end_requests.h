#pragma once

#include <QObject>

class QGuiApplication;
class QSocketNotifier;

// The desktop asking the program to end: SIGTERM (log-out, shutdown, systemd),
// SIGHUP (its terminal went away), SIGINT (Ctrl+C) and the session manager's
// end-of-session request. Each arrives as `requested` on the event loop's
// thread. One watcher at a time: the signal handlers it installs are the
// process's own.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QGuiApplication &application);
    ~EndRequests() override;

signals:
    void requested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
