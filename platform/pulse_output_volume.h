// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/output_volume.h"
#include "platform/worker_thread.h"

#include <chrono>
#include <memory>

class PulseVolumeConnection;

// The output volume of the machine's PulseAudio-compatible sound server
// (PipeWire's pulse server serves too): every call is carried out on a
// thread of its own, on a connection that gives each call up after
// callLimit, so that the server's waits hold up only that thread.
class PulseOutputVolume : public OutputVolume {
    Q_OBJECT
public:
    explicit PulseOutputVolume(std::chrono::milliseconds callLimit = std::chrono::milliseconds(1000),
                               QObject *parent = nullptr);
    ~PulseOutputVolume() override;

    void setOutput(const QString &name) override;
    void read() override;
    void set(ChannelLevels levels) override;
    void lowerOthers() override;
    void raiseOthers() override;

    // Begins connecting, so that the first call finds the connection made.
    void connectAhead();
    // See WorkerThread::finish.
    bool finish(WorkerThread::Clock::time_point deadline) { return m_worker.finish(deadline); }

private:
    // Used only on the worker; shared with the jobs, so that a worker
    // abandoned inside one still has it.
    std::shared_ptr<PulseVolumeConnection> m_connection;
    // Last, so it ends before the rest goes.
    WorkerThread m_worker{*this, "velmora-volume"};
};
