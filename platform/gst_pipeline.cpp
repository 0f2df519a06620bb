// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst_pipeline.h"

#include "platform/platform_error.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <functional>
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

// Work asked of GStreamer's worker. Shared by the caller and the worker;
// whichever lets go last frees it.
struct AsyncCall {
    std::function<void(GstElement *)> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};
using SharedAsyncCall = std::shared_ptr<AsyncCall>;

void runCall(GstElement *element, gpointer data)
{
    AsyncCall &call = **static_cast<SharedAsyncCall *>(data);
    call.work(element);
    {
        const std::lock_guard lock(call.mutex);
        call.done = true;
    }
    call.finished.notify_all();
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

// The audio sink, taking decoded samples only. The sink itself takes
// A-law and mu-law as they are, and playbin then hands those over undecoded,
// around the audio filter, and PipeWire's zero bytes after their end were
// heard. Refusing them here makes playbin decode them like any other format.
// A named output is the sound server's sink of that name, reached through
// PulseAudio's protocol, which PipeWire's pulse server speaks too.
GstElement *makeAudioSink(const char *output)
{
    if (!output || !*output)
        return binFrom("capsfilter caps=audio/x-raw ! autoaudiosink");
    GstElement *bin = binFrom("capsfilter caps=audio/x-raw ! pulsesink name=output");
    if (bin) {
        GstElement *sink = gst_bin_get_by_name(GST_BIN(bin), "output");
        g_object_set(sink, "device", output, nullptr);
        gst_object_unref(sink);
    }
    return bin;
}

} // namespace

PlaybinPipeline::PlaybinPipeline(const char *uri, const char *output)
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
    const bool named = output && *output;
    GstElement *sink = makeAudioSink(output);
    if (!sink) {
        gst_object_unref(m_element);
        throw PlatformError(QStringLiteral("The GStreamer element \"%1\" is not installed.")
                                .arg(named ? QStringLiteral("pulsesink") : QStringLiteral("autoaudiosink")));
    }
    if (named)
        m_outputSink = gst_bin_get_by_name(GST_BIN(sink), "output");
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
    // The output's sink may have been readied by itself, before playbin
    // took it in.
    runWithin(
        [sink = m_outputSink](GstElement *element) {
            gst_element_set_state(element, GST_STATE_NULL);
            if (sink) {
                gst_element_set_state(sink, GST_STATE_NULL);
                gst_object_unref(sink);
            }
        },
        teardownBoundMs);
    gst_object_unref(m_bus);
    gst_object_unref(m_element);
}

bool PlaybinPipeline::runWithin(std::function<void(GstElement *)> work, int boundMs)
{
    auto *handed = new SharedAsyncCall(std::make_shared<AsyncCall>());
    const SharedAsyncCall call = *handed;
    call->work = std::move(work);
    gst_element_call_async(m_element, runCall, handed,
                           [](gpointer data) { delete static_cast<SharedAsyncCall *>(data); });
    std::unique_lock lock(call->mutex);
    return call->finished.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return call->done; });
}

std::optional<GstStateChangeReturn> PlaybinPipeline::changeStateWithin(GstState target, int boundMs)
{
    // Written by the worker before it tells that it is done.
    auto outcome = std::make_shared<GstStateChangeReturn>();
    if (!runWithin([target, outcome](GstElement *element) { *outcome = gst_element_set_state(element, target); },
                   boundMs))
        return std::nullopt;
    return *outcome;
}

PlaybinPipeline::Output PlaybinPipeline::askForOutput(int boundMs)
{
    // playbin readies its sink only as it prerolls: until then it is an
    // element of its own. pulsesink asks its server for the output's
    // description as that is read, and has none for an output not there.
    if (!m_outputSink)
        return Output::There;
    auto answer = std::make_shared<Output>(Output::NoAnswer);
    GstElement *sink = m_outputSink;
    if (!runWithin(
            [sink, answer](GstElement *) {
                if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
                    *answer = Output::ServerUnreachable;
                    return;
                }
                gchar *description = nullptr;
                g_object_get(sink, "device-name", &description, nullptr);
                *answer = description ? Output::There : Output::NotThere;
                g_free(description);
            },
            boundMs))
        return Output::NoAnswer;
    return *answer;
}

void PlaybinPipeline::setStreamVolume(double linear)
{
    g_object_set(m_element, "volume", linear, nullptr);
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
