// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/sound_outputs.h"
#include "platform/worker_thread.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

// The outputs (sinks) of the machine's PulseAudio-compatible sound server,
// followed on a thread of their own through the server's sink events, on a
// connection that gives each call up after callLimit. While no server
// answers, it tries again every retryEvery.
class PulseSoundOutputs : public SoundOutputs {
    Q_OBJECT
public:
    explicit PulseSoundOutputs(std::chrono::milliseconds callLimit = std::chrono::milliseconds(1000),
                               std::chrono::milliseconds retryEvery = std::chrono::seconds(3),
                               QObject *parent = nullptr);
    ~PulseSoundOutputs() override;

    void follow() override;
    // See WorkerThread::finish.
    bool finish(WorkerThread::Clock::time_point deadline) { return m_worker.finish(deadline); }

private:
    class Follower;

    // Used only on the worker and libpulse's thread; shared with the jobs,
    // so that a worker abandoned inside one still has it.
    std::shared_ptr<Follower> m_follower;
    // Looks at the outputs on the worker and tells what changed.
    WorkerThread::Job m_look;
    QTimer m_retry;
    // Last, so it ends before the rest goes.
    WorkerThread m_worker{*this, "velmora-outputs"};
};

// The outputs as they stand, for a caller that may wait: nothing when no
// server answered within the limit, whatever the server does meanwhile.
std::optional<SoundOutputList> listSoundOutputs(std::chrono::milliseconds limit);
