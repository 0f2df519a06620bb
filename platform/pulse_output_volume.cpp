// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_output_volume.h"

#include "platform/pulse_volume_connection.h"

// Turns each request into a job that holds its own share of the connection and makes the blocking
// server calls on the worker; only read() sends a result back.
PulseOutputVolume::PulseOutputVolume(std::chrono::milliseconds callLimit, QObject *parent)
    : OutputVolume(parent)
    , m_connection(std::make_shared<PulseVolumeConnection>(callLimit))
{
}

PulseOutputVolume::~PulseOutputVolume() = default;

void PulseOutputVolume::setOutput(const QString &name)
{
    m_worker.post([connection = m_connection, name = name.toStdString()] { connection->setOutput(name); });
}

void PulseOutputVolume::read()
{
    m_worker.post([this, connection = m_connection](const WorkerThread::Reply &reply) {
        const std::optional<ChannelLevels> levels = connection->read();
        // Empty levels are told too, as when no server answered in time or the named sink was not
        // found.
        reply([this, levels] { emit levelsRead(levels); });
    });
}

void PulseOutputVolume::set(ChannelLevels levels)
{
    m_worker.post([connection = m_connection, levels] { connection->set(levels); });
}

void PulseOutputVolume::lowerOthers()
{
    m_worker.post([connection = m_connection] { connection->lowerOthers(); });
}

void PulseOutputVolume::raiseOthers()
{
    // The job ends once the ramps up have begun; they take another second on libpulse's thread.
    m_worker.post([connection = m_connection] { connection->raiseOthers(); });
}

void PulseOutputVolume::connectAhead()
{
    m_worker.post([connection = m_connection] { connection->connectAhead(); });
}
