// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst_media_player.h"

#include "platform/gst_media_device.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <optional>
#include <vector>

// What the worker side keeps: the device, made by the first call that needs
// it, and the ticket of the latest call it has carried out, which everything
// it reports is stamped with.
struct GstMediaPlayer::Side {
    std::unique_ptr<GstMediaDevice> device;
    quint64 done = 0;
};

struct GstMediaPlayer::Answer {
    quint64 ticket;
    qint64 position;
    qint64 length;
    std::optional<QString> openFailure; // the device's text, when its open threw
    std::vector<GstMediaDevice::Event> events;
    bool begun = false; // a play was set going
};

GstMediaPlayer::GstMediaPlayer(QObject *parent)
    : MediaPlayer(parent)
    , m_side(std::make_shared<Side>())
{
    m_refresh.setInterval(gaugeInterval);
    connect(&m_refresh, &QTimer::timeout, this, &GstMediaPlayer::refresh);
}

GstMediaPlayer::~GstMediaPlayer()
{
    // The pipeline is let go of on the thread its calls ran on.
    m_worker.post([side = m_side] { side->device.reset(); });
}

void GstMediaPlayer::open(const QString &fileName, const PlayDestination &destination)
{
    m_fileName = fileName;
    m_open = true;
    m_position = 0;
    m_length = unknownLength;
    ask([fileName, destination](GstMediaDevice &device) { device.open(fileName, destination); });
    m_openedAt = m_asked;
    m_refresh.start();
}

void GstMediaPlayer::play()
{
    // An earlier play's position must not be drawn for this one's.
    m_position = 0;
    ask([](GstMediaDevice &device) { device.play(); }, true);
}

void GstMediaPlayer::stop()
{
    ask([](GstMediaDevice &device) { device.stop(); });
}

void GstMediaPlayer::close()
{
    m_open = false;
    m_position = 0;
    m_length = 0;
    m_refresh.stop();
    ask([](GstMediaDevice &device) { device.close(); });
    m_openedAt = m_asked;
}

// On the worker.
GstMediaDevice &GstMediaPlayer::deviceOn(GstMediaPlayer *owner, const std::shared_ptr<Side> &side,
                                         const WorkerThread::Door &door)
{
    if (!side->device) {
        // The bus tells from GStreamer's threads; what it tells is read
        // here, in turn with the calls.
        side->device = std::make_unique<GstMediaDevice>([owner, door, weak = std::weak_ptr<Side>(side)] {
            door.post([owner, weak](const WorkerThread::Reply &reply) {
                if (const std::shared_ptr<Side> held = weak.lock(); held && held->device)
                    report(owner, *held, std::nullopt, false, reply);
            });
        });
    }
    return *side->device;
}

void GstMediaPlayer::ask(std::function<void(GstMediaDevice &)> call, bool playing)
{
    const quint64 ticket = ++m_asked;
    m_worker.post([owner = this, side = m_side, door = m_worker.door(), call = std::move(call), ticket,
                   playing](const WorkerThread::Reply &reply) {
        GstMediaDevice &device = deviceOn(owner, side, door);
        side->done = ticket;
        std::optional<QString> failure;
        try {
            call(device);
        } catch (const PlatformError &error) {
            failure = error.text();
        }
        report(owner, *side, failure, playing && device.isOpen(), reply);
    });
}

// On the worker: hands back what the device says now, and what its bus has
// told since the last look.
void GstMediaPlayer::report(GstMediaPlayer *owner, Side &side, const std::optional<QString> &openFailure,
                            bool begun, const WorkerThread::Reply &reply)
{
    GstMediaDevice &device = *side.device;
    Answer answer{side.done, device.position(), device.length(), openFailure, device.readBus(), begun};
    // Taken on the owner's thread, only while it lives: this side is not
    // touched from here.
    reply([owner, answer] { owner->take(answer); });
}

void GstMediaPlayer::take(const Answer &answer)
{
    m_answered = std::max(m_answered, answer.ticket);
    // An answer to a call made before a later open() or close() changes
    // nothing.
    if (!m_open || answer.ticket < m_openedAt)
        return;
    if (answer.openFailure) {
        close();
        emit failed(m_fileName, *answer.openFailure);
        return;
    }
    m_position = answer.position;
    m_length = answer.length;
    const QString file = m_fileName;
    const quint64 openedAt = m_openedAt;
    if (answer.begun) {
        emit begun(file);
        if (m_openedAt != openedAt)
            return;
    }
    for (const GstMediaDevice::Event &event : answer.events) {
        switch (event.kind) {
        case GstMediaDevice::Event::Started:
            emit started(file);
            break;
        case GstMediaDevice::Event::Ended:
            if (m_length > 0)
                m_position = m_length;
            emit ended(file);
            break;
        case GstMediaDevice::Event::Failed:
            close();
            emit failed(file, event.error);
            break;
        }
        // A receiver may have opened or closed meanwhile: the rest is old.
        if (m_openedAt != openedAt)
            return;
    }
}

void GstMediaPlayer::refresh()
{
    if (m_answered == m_asked)
        ask([](GstMediaDevice &) {});
}
