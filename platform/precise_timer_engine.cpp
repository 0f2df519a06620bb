// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/precise_timer_engine.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

class PreciseTickSource : public TickSource {
public:
    explicit PreciseTickSource(std::function<void()> onTick)
        : m_onTick(std::move(onTick))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }

    void start(int intervalMs) override
    {
        m_interval = intervalMs;
        m_ticksDelivered = 0;
        m_phase.start();
        scheduleNext();
    }

    void stop() override { m_timer.stop(); }

private:
    void scheduleNext()
    {
        // With a 100 ms interval and two ticks delivered, the third is due at 300; at 330 elapsed
        // the difference is -30, which the clamp turns into 0, so it fires at once.
        const qint64 due = (m_ticksDelivered + 1) * qint64(m_interval);
        m_timer.start(int(std::max<qint64>(0, due - m_phase.elapsed())));
    }

    void fire()
    {
        // Scheduled before the handler runs: the handler may stop or restart
        // this source, or wait in a message box while later ticks fall due.
        ++m_ticksDelivered;
        scheduleNext();
        m_onTick();
    }

    std::function<void()> m_onTick;
    QTimer m_timer;
    QElapsedTimer m_phase;
    qint64 m_ticksDelivered = 0;
    int m_interval = 0;
};

} // namespace

std::unique_ptr<TickSource> PreciseTimerEngine::createSource(std::function<void()> onTick)
{
    return std::make_unique<PreciseTickSource>(std::move(onTick));
}
