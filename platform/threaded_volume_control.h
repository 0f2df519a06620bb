#pragma once

#include "platform/volume_control.h"
#include "platform/worker_thread.h"

#include <functional>
#include <memory>

// A VolumeControl that carries out every call on a synchronous OutputVolume
// on a thread of its own, so that the output's bounded waits hold up only
// that thread.
class ThreadedVolumeControl : public VolumeControl {
    Q_OBJECT
public:
    // Shared with the jobs that call it, so that a worker abandoned inside
    // one of its calls still has it; never called from this thread.
    explicit ThreadedVolumeControl(std::shared_ptr<OutputVolume> output, QObject *parent = nullptr);

    void read() override;
    void set(ChannelLevels levels) override;

    // Runs work on the output's thread, after every call asked before it.
    void runInTurn(std::function<void()> work) { m_worker.post(std::move(work)); }
    // See WorkerThread::finish.
    bool finish(WorkerThread::Clock::time_point deadline) { return m_worker.finish(deadline); }

private:
    std::shared_ptr<OutputVolume> m_output;
    // Last, so it ends before the rest goes.
    WorkerThread m_worker{*this};
};
