#pragma once

#include "platform/media_control.h"
#include "platform/media_device.h"
#include "platform/worker_thread.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// A MediaControl that carries out every call on a synchronous MediaDevice
// on a thread of its own, so the device's waits (a 5 s open, a 2 s stop, a
// sound server that never answers) hold up only that thread. Every call of
// the device happens there, its first included.
//
// This side keeps what the window asks of it at once: whether a file is
// open, and the position and length the device last reported. After each
// call, and every refreshInterval while a file is open, the device is asked
// for them; a device still busy is not asked again until it has answered.
// An answer to a call made before a later open() or close() changes
// nothing; nor does a position from before a later play(), which starts
// from 0 at once.
class ThreadedMediaControl : public MediaControl {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds refreshInterval{50};

    // Shared with the jobs that call it, so that a worker abandoned inside
    // one of its calls still has it; never called from this thread.
    explicit ThreadedMediaControl(std::shared_ptr<MediaDevice> device, QObject *parent = nullptr);

    void open(const QString &fileName) override;
    bool isOpen() const override { return m_open; }
    void prepare(const QString &fileName) override;
    void cancelPrepared() override;
    void play() override;
    void stop() override;
    void close() override;
    qint64 position() const override { return m_position; }
    qint64 length() const override { return m_length; }

    // Runs work on the device's thread, after every call asked before it.
    void runInTurn(std::function<void()> work) { m_worker.post(std::move(work)); }
    // See WorkerThread::finish: false leaves the device to the abandoned
    // thread and asks the process to end with _exit().
    bool finish(WorkerThread::Clock::time_point deadline) { return m_worker.finish(deadline); }

private:
    struct Answer {
        quint64 ticket;
        qint64 position;
        qint64 length;
        std::optional<QString> failure; // the device's error text, when it threw
    };
    void ask(std::function<void(MediaDevice &)> call);
    void take(const Answer &answer);
    void refresh();

    std::shared_ptr<MediaDevice> m_device;
    quint64 m_asked = 0;     // calls handed to the worker so far, each one's ticket
    quint64 m_answered = 0;  // the ticket of the latest answer taken
    quint64 m_openedAt = 0;  // the latest open() or close()
    quint64 m_startedAt = 0; // the latest play(), open() or close()
    QString m_fileName;
    bool m_open = false;
    qint64 m_position = 0;
    qint64 m_length = 0;
    QTimer m_refresh;
    // Last, so it ends before the rest goes.
    WorkerThread m_worker{*this};
};
