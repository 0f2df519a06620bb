#include "platform/gst_pipeline.h"

#include "platform/platform_error.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

// A hold on a parser's buffers, let go once its decodebin has exposed every pad.
struct ParserHold {
    GstPad *pad;
    gulong probe;
};

void releaseHold(GstElement *, gpointer data)
{
    auto *hold = static_cast<ParserHold *>(data);
    if (hold->probe != 0)
        gst_pad_remove_probe(hold->pad, std::exchange(hold->probe, 0));
}

void freeHold(gpointer data, GClosure *)
{
    auto *hold = static_cast<ParserHold *>(data);
    gst_object_unref(hold->pad);
    delete hold;
}

// aiffparse's source pad exists from the start, and its streaming thread
// pushes the first buffer as soon as decodebin starts it, a moment before
// decodebin holds the pad back until the stream's pads are all exposed and
// linked. When the push wins (one open in five, measured) the parser stops
// on "not linked", decodebin swallows the error and the file never becomes
// ready. Its buffers are held here until decodebin says it has no more pads;
// a flush, as on closing, lets go of one that never gets there.
void holdParserUntilExposed(GstBin *, GstBin *decoder, GstElement *element, gpointer)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "aiffparse") != 0)
        return;
    GstPad *source = gst_element_get_static_pad(element, "src");
    if (!source)
        return;
    const gulong probe = gst_pad_add_probe(
        source, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER),
        [](GstPad *, GstPadProbeInfo *, gpointer) { return GST_PAD_PROBE_OK; }, nullptr, nullptr);
    g_signal_connect_data(decoder, "no-more-pads", G_CALLBACK(releaseHold), new ParserHold{source, probe}, freeHold,
                          GConnectFlags(0));
}

// A state change asked of GStreamer's worker. Shared by the caller and the
// worker; whichever lets go last frees it.
struct StateChange {
    GstState target;
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<GstStateChangeReturn> outcome;
};
using SharedStateChange = std::shared_ptr<StateChange>;

void changeState(GstElement *element, gpointer data)
{
    StateChange &change = **static_cast<SharedStateChange *>(data);
    const GstStateChangeReturn outcome = gst_element_set_state(element, change.target);
    {
        const std::lock_guard lock(change.mutex);
        change.outcome = outcome;
    }
    change.finished.notify_all();
}

// A bin of the elements described, its open pads ghosted; null when one of
// them is not installed.
GstElement *binFrom(const char *description)
{
    GError *raw = nullptr;
    GstElement *bin = gst_parse_bin_from_description(description, TRUE, &raw);
    if (raw) {
        g_error_free(raw);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    return bin;
}

// The one sample format the sink is given. The sink takes
// 8-bit samples as they are, and PipeWire fills a stream that runs dry with
// zero bytes, which in 8-bit are not silence but full scale: after the end of
// such a file, until its stream was stopped, the output stood at -1.0
// (measured on PipeWire 0.3.65: up to 400 ms; PulseAudio fills with
// silence). Zero is silence in floats, which PipeWire mixes in anyway.
// Null when a part is not installed.
GstElement *makeAudioFilter()
{
    return binFrom("audioconvert ! capsfilter caps=audio/x-raw,format=" GST_AUDIO_NE(F32));
}

// The default audio sink, taking decoded samples only. The sink itself takes
// A-law and mu-law as they are, and playbin then hands those over undecoded,
// around the audio filter, and PipeWire's zero bytes after their end were
// heard. Refusing them here makes playbin decode them like any other format.
GstElement *makeAudioSink()
{
    return binFrom("capsfilter caps=audio/x-raw ! autoaudiosink");
}

} // namespace

PlaybinPipeline::PlaybinPipeline(const char *uri)
    : m_element(gst_element_factory_make("playbin", nullptr))
{
    if (!m_element)
        throw PlatformError(QStringLiteral("The GStreamer playback element \"playbin\" is not installed."));
    gst_object_ref_sink(m_element);
    GstElement *filter = makeAudioFilter();
    if (!filter) {
        gst_object_unref(m_element);
        throw PlatformError(QStringLiteral("The GStreamer element \"audioconvert\" is not installed."));
    }
    g_object_set(m_element, "audio-filter", filter, nullptr);
    GstElement *sink = makeAudioSink();
    if (!sink) {
        gst_object_unref(m_element);
        throw PlatformError(QStringLiteral("The GStreamer element \"autoaudiosink\" is not installed."));
    }
    g_object_set(m_element, "audio-sink", sink, nullptr);
    m_bus = gst_element_get_bus(m_element);
    g_signal_connect(m_element, "deep-element-added", G_CALLBACK(holdParserUntilExposed), nullptr);
    g_object_set(m_element, "uri", uri, nullptr);
    gst_util_set_object_arg(G_OBJECT(m_element), "flags", "audio");
}

PlaybinPipeline::~PlaybinPipeline()
{
    // A streaming thread may be stuck, most likely in the audio sink waiting
    // for a sound server that took the connection and never answers (libpulse
    // gives up after 30 s, a stopped server holds it for good). Setting NULL
    // joins that thread and would hold the caller as long; GStreamer's worker
    // keeps its own reference to the pipeline and finishes it in its time.
    cancelClockWait();
    // Nothing a pipeline let go of still says reaches its owner.
    gst_bus_set_sync_handler(m_bus, nullptr, nullptr, nullptr);
    changeStateWithin(GST_STATE_NULL, teardownBoundMs);
    gst_object_unref(m_bus);
    gst_object_unref(m_element);
}

std::optional<GstStateChangeReturn> PlaybinPipeline::changeStateWithin(GstState target, int boundMs)
{
    auto *handed = new SharedStateChange(std::make_shared<StateChange>());
    const SharedStateChange change = *handed;
    change->target = target;
    gst_element_call_async(m_element, changeState, handed,
                           [](gpointer data) { delete static_cast<SharedStateChange *>(data); });
    std::unique_lock lock(change->mutex);
    change->finished.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return change->outcome.has_value(); });
    return change->outcome;
}

void PlaybinPipeline::watchBus(std::function<void()> news)
{
    gst_bus_set_sync_handler(
        m_bus,
        [](GstBus *, GstMessage *message, gpointer data) {
            const bool telling = [&] {
                switch (GST_MESSAGE_TYPE(message)) {
                case GST_MESSAGE_EOS:
                case GST_MESSAGE_ERROR:
                case GST_MESSAGE_CLOCK_LOST:
                case GST_MESSAGE_APPLICATION:
                    return true;
                case GST_MESSAGE_STATE_CHANGED:
                    return GST_IS_PIPELINE(GST_MESSAGE_SRC(message)) != FALSE;
                default:
                    return false;
                }
            }();
            if (telling)
                (*static_cast<std::function<void()> *>(data))();
            return GST_BUS_PASS;
        },
        new std::function<void()>(std::move(news)),
        [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
}

namespace {

// A message to post on a bus once a clock wait is over; the wait may
// outlive its pipeline by a moment, on the clock's own thread.
struct ClockPost {
    GstBus *bus;
    GstMessage *message;
};

} // namespace

void PlaybinPipeline::postWhenClockPasses(GstClockTime time, const char *name, int play)
{
    cancelClockWait();
    GstClock *clock = gst_element_get_clock(m_element);
    if (!clock)
        return;
    m_clockWait = gst_clock_new_single_shot_id(clock, time);
    gst_object_unref(clock);
    auto *post = new ClockPost{GST_BUS(gst_object_ref(m_bus)),
                               gst_message_new_application(
                                   GST_OBJECT(m_element), gst_structure_new(name, "play", G_TYPE_INT, play, nullptr))};
    gst_clock_id_wait_async(
        m_clockWait,
        [](GstClock *, GstClockTime, GstClockID, gpointer data) {
            auto *post = static_cast<ClockPost *>(data);
            if (GstMessage *message = std::exchange(post->message, nullptr))
                gst_bus_post(post->bus, message);
            return gboolean(TRUE);
        },
        post,
        [](gpointer data) {
            auto *post = static_cast<ClockPost *>(data);
            if (post->message)
                gst_message_unref(post->message);
            gst_object_unref(post->bus);
            delete post;
        });
}

void PlaybinPipeline::cancelClockWait()
{
    if (!m_clockWait)
        return;
    gst_clock_id_unschedule(m_clockWait);
    gst_clock_id_unref(std::exchange(m_clockWait, nullptr));
}
