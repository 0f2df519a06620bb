/*
 * Each request becomes a numbered job in ask(): the worker makes the call, reads position and
 * length even if it failed, and queues an Answer back to this thread. take() then weighs the
 * answer's ticket against the marks left by open(), play() and close() to decide what still
 * counts. The refresh timer uses the same path with an empty call, since the reading afterwards is
 * all it needs.
 */
#include "platform/threaded_media_control.h"

#include "platform/platform_error.h"

ThreadedMediaControl::ThreadedMediaControl(std::shared_ptr<MediaDevice> device, QObject *parent)
    : MediaControl(parent)
    , m_device(std::move(device))
{
    m_refresh.setInterval(refreshInterval);
    connect(&m_refresh, &QTimer::timeout, this, &ThreadedMediaControl::refresh);
}

void ThreadedMediaControl::open(const QString &fileName)
{
    m_fileName = fileName;
    m_open = true;
    m_position = 0;
    m_length = unknownLength;
    ask([fileName](MediaDevice &device) { device.open(fileName); });
    // Set after ask(), which draws the ticket. The answer arrives through this thread's event
    // loop, so take() cannot run before the marks are in place.
    m_openedAt = m_startedAt = m_asked;
    m_refresh.start();
}

void ThreadedMediaControl::prepare(const QString &fileName)
{
    ask([fileName](MediaDevice &device) { device.prepare(fileName); });
}

void ThreadedMediaControl::cancelPrepared()
{
    ask([](MediaDevice &device) { device.cancelPrepared(); });
}

void ThreadedMediaControl::play()
{
    // Whatever was reported of an earlier play, its end above all, must not
    // be taken for this one's.
    m_position = 0;
    ask([](MediaDevice &device) { device.play(); });
    m_startedAt = m_asked;
}

void ThreadedMediaControl::stop()
{
    ask([](MediaDevice &device) { device.stop(); });
}

void ThreadedMediaControl::close()
{
    m_open = false;
    m_position = 0;
    m_length = 0;
    m_refresh.stop();
    ask([](MediaDevice &device) { device.close(); });
    m_openedAt = m_startedAt = m_asked;
}

void ThreadedMediaControl::ask(std::function<void(MediaDevice &)> call)
{
    const quint64 ticket = ++m_asked;
    m_worker.post([this, device = m_device, call = std::move(call), ticket](const WorkerThread::Reply &reply) {
        Answer answer{ticket, 0, 0, std::nullopt};
        try {
            call(*device);
        } catch (const PlatformError &error) {
            answer.failure = error.text();
        }
        answer.position = device->position();
        answer.length = device->length();
        // Taken on the owner's thread, only while it lives: this side is
        // not touched from here.
        reply([this, answer] { take(answer); });
    });
}

void ThreadedMediaControl::take(const Answer &answer)
{
    m_answered = answer.ticket;
    // Compared with m_openedAt, not m_startedAt: a failed open() must still be reported when
    // play() was asked right behind it.
    if (answer.ticket == m_openedAt && answer.failure) {
        m_open = false;
        m_position = 0;
        m_length = 0;
        m_refresh.stop();
        emit openFailed(m_fileName, *answer.failure);
        return;
    }
    // With open() as ticket 4 and play() as 5, answer 4 is passed over here, so play()'s 0 stands
    // until answer 5.
    if (m_open && answer.ticket >= m_startedAt) {
        m_position = answer.position;
        m_length = answer.length;
    }
}

void ThreadedMediaControl::refresh()
{
    if (m_answered == m_asked)
        ask([](MediaDevice &) {});
}
