// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pulse_sound_outputs.h"

#include "platform/pulse_context.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

namespace {

// Sinks only: a sink's monitor is a source, never an output.
std::optional<SoundOutputList> listSinks(PulseContext &pulse, PulseContext::Call &call)
{
    SoundOutputList outputs;
    const auto onInfo = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
        if (eol == 0 && info && info->name)
            static_cast<SoundOutputList *>(data)->append(
                {QString::fromUtf8(info->name), QString::fromUtf8(info->description ? info->description : "")});
    };
    if (!pulse.finish(call, pa_context_get_sink_info_list(pulse.context(), onInfo, &outputs)))
        return std::nullopt;
    return outputs;
}

} // namespace

// The worker's side: one connection, subscribed to the server's sink events,
// and what was last told of the outputs, so that only a change is told.
class PulseSoundOutputs::Follower {
public:
    struct Look {
        bool changed;
        std::optional<SoundOutputList> outputs;
    };

    explicit Follower(std::chrono::milliseconds callLimit) : m_callLimit(callLimit) {}

    // Called on libpulse's thread when the outputs should be looked at
    // again: a sink came, went or changed, or the server went away.
    void setLookAgain(std::function<void()> lookAgain)
    {
        m_pulse.setEvents([this, lookAgain](pa_subscription_event_type_t event, uint32_t) {
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK)
                askOnce(lookAgain);
        });
        m_pulse.setLost([this, lookAgain] { askOnce(lookAgain); });
    }

    // On the worker.
    Look look()
    {
        std::optional<SoundOutputList> outputs;
        if (m_pulse.running()) {
            PulseContext::Lock lock(m_pulse);
            m_asked = false;
            PulseContext::Call call(m_pulse, m_callLimit);
            // Subscribed before listing, so that no change falls between.
            if (m_pulse.connect(call) && subscribed(call))
                outputs = listSinks(m_pulse, call);
        }
        const bool changed = !m_told || *m_told != outputs;
        m_told = outputs;
        return {changed, outputs};
    }

private:
    void askOnce(const std::function<void()> &lookAgain)
    {
        // A burst of events asks for one look.
        if (!m_asked) {
            m_asked = true;
            lookAgain();
        }
    }

    bool subscribed(PulseContext::Call &call)
    {
        if (m_subscribed == m_pulse.generation())
            return true;
        if (!m_pulse.finish(call, pa_context_subscribe(m_pulse.context(), PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr)))
            return false;
        m_subscribed = m_pulse.generation();
        return true;
    }

    std::chrono::milliseconds m_callLimit;
    PulseContext m_pulse;
    bool m_asked = false; // with the loop locked
    unsigned m_subscribed = 0;
    std::optional<std::optional<SoundOutputList>> m_told;
};

PulseSoundOutputs::PulseSoundOutputs(std::chrono::milliseconds callLimit, std::chrono::milliseconds retryEvery,
                                     QObject *parent)
    : SoundOutputs(parent)
    , m_follower(std::make_shared<Follower>(callLimit))
{
    const WorkerThread::Job look = [this, follower = std::weak_ptr(m_follower)](const WorkerThread::Reply &reply) {
        const std::shared_ptr<Follower> held = follower.lock();
        if (!held)
            return;
        const Follower::Look seen = held->look();
        if (seen.changed || !seen.outputs) {
            reply([this, seen] {
                if (seen.changed)
                    emit listed(seen.outputs);
                if (!seen.outputs)
                    m_retry.start();
            });
        }
    };
    m_follower->setLookAgain([door = m_worker.door(), look] { door.post(look); });
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryEvery);
    connect(&m_retry, &QTimer::timeout, this, [this, look] { m_worker.post(look); });
    m_look = look;
}

PulseSoundOutputs::~PulseSoundOutputs() = default;

void PulseSoundOutputs::follow()
{
    m_worker.post(m_look);
}

std::optional<SoundOutputList> listSoundOutputs(std::chrono::milliseconds limit)
{
    PulseContext pulse;
    if (!pulse.running())
        return std::nullopt;
    PulseContext::Lock lock(pulse);
    PulseContext::Call call(pulse, limit);
    if (!pulse.connect(call))
        return std::nullopt;
    return listSinks(pulse, call);
}
