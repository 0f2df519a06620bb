/*
 * Each call posts a job holding its own share of the output. Only read() replies, so its signal is
 * emitted on the owner's thread; set() reports nothing back.
 */
#include "platform/threaded_volume_control.h"

ThreadedVolumeControl::ThreadedVolumeControl(std::shared_ptr<OutputVolume> output, QObject *parent)
    : VolumeControl(parent)
    , m_output(std::move(output))
{
}

void ThreadedVolumeControl::read()
{
    m_worker.post([this, output = m_output](const WorkerThread::Reply &reply) {
        const std::optional<ChannelLevels> levels = output->read();
        reply([this, levels] { emit levelsRead(levels); });
    });
}

void ThreadedVolumeControl::set(ChannelLevels levels)
{
    m_worker.post([output = m_output, levels](const WorkerThread::Reply &) { output->set(levels); });
}
