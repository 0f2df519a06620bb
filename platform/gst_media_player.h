// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media_player.h"
#include "platform/worker_thread.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class GstMediaDevice;

// The media player on GStreamer: every call is carried out on a thread of
// its own, on a GstMediaDevice there, so that its waits (a 5 s open, a 2 s
// stop, a sound server that never answers) hold up only that thread. The
// pipeline's bus wakes that thread when a play starts, ends or fails, and
// what it found is handed back here, queued.
//
// While a file is open, its position and length are asked for every
// gaugeInterval for the gauge, no more often than the worker answers.
class GstMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds gaugeInterval{100};

    explicit GstMediaPlayer(QObject *parent = nullptr);
    ~GstMediaPlayer() override;

    void open(const QString &fileName, const PlayDestination &destination = {}) override;
    bool isOpen() const override { return m_open; }
    void play() override;
    void stop() override;
    void close() override;
    qint64 position() const override { return m_position; }
    qint64 length() const override { return m_length; }

    // Runs work on the player's thread, after every call asked before it.
    void runInTurn(std::function<void()> work) { m_worker.post(std::move(work)); }
    // See WorkerThread::finish: false leaves the device to the abandoned
    // thread and asks the process to end with _exit().
    bool finish(WorkerThread::Clock::time_point deadline) { return m_worker.finish(deadline); }

private:
    struct Side;
    struct Answer;
    // The worker's part is static: an abandoned worker may still be inside
    // a job once the player is gone, so nothing there may touch the player
    // but the reply, which reaches it only while it waits for one.
    static GstMediaDevice &deviceOn(GstMediaPlayer *owner, const std::shared_ptr<Side> &side,
                                    const WorkerThread::Door &door);
    void ask(std::function<void(GstMediaDevice &)> call, bool playing = false);
    static void report(GstMediaPlayer *owner, Side &side, const std::optional<QString> &openFailure, bool begun,
                       const WorkerThread::Reply &reply);
    void take(const Answer &answer);
    void refresh();

    // Used only on the worker; shared with the jobs, so that a worker
    // abandoned inside one still has it.
    std::shared_ptr<Side> m_side;
    quint64 m_asked = 0;    // calls handed to the worker so far, each one's ticket
    quint64 m_answered = 0; // the ticket of the latest answer taken
    quint64 m_openedAt = 0; // the latest open() or close()
    QString m_fileName;
    bool m_open = false;
    qint64 m_position = 0;
    qint64 m_length = 0;
    QTimer m_refresh;
    // Last, so it ends before the rest goes.
    WorkerThread m_worker{*this, "velmora-media"};
};
