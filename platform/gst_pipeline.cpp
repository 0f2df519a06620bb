#include "platform/gst_pipeline.h"

#include "platform/platform_error.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <atomic>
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

// Notes, in the flag given, whether the stream has nothing left to play: it
// ran to its end, or its segment stops where it starts. A flush starts the
// stream afresh.
GstPadProbeReturn noteNothingLeft(GstPad *, GstPadProbeInfo *info, gpointer flag)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    auto *nothingLeft = static_cast<std::atomic<bool> *>(flag);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_FLUSH_STOP:
        nothingLeft->store(false);
        break;
    case GST_EVENT_EOS:
        nothingLeft->store(true);
        break;
    case GST_EVENT_SEGMENT: {
        const GstSegment *segment = nullptr;
        gst_event_parse_segment(event, &segment);
        if (GST_CLOCK_TIME_IS_VALID(segment->stop) && segment->stop <= segment->start)
            nothingLeft->store(true);
        break;
    }
    default:
        break;
    }
    return GST_PAD_PROBE_OK;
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

// The gain, then the one sample format the sink is given. The sink takes
// 8-bit samples as they are, and PipeWire fills a stream that runs dry with
// zero bytes, which in 8-bit are not silence but full scale: after the end of
// such a file, until its stream was stopped, the output stood at -1.0
// (measured on PipeWire 0.3.65: up to 400 ms; PulseAudio fills with
// silence). Zero is silence in floats, which PipeWire mixes in anyway.
// Null when a part is not installed.
GstElement *makeAudioFilter()
{
    return binFrom("volume name=gain ! capsfilter caps=audio/x-raw,format=" GST_AUDIO_NE(F32));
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
        throw PlatformError(QStringLiteral("The GStreamer element \"volume\" is not installed."));
    }
    m_gain = gst_bin_get_by_name(GST_BIN(filter), "gain");
    gst_object_unref(m_gain); // the filter holds it
    g_object_set(m_element, "audio-filter", filter, nullptr);
    GstElement *sink = makeAudioSink();
    if (!sink) {
        gst_object_unref(m_element);
        throw PlatformError(QStringLiteral("The GStreamer element \"autoaudiosink\" is not installed."));
    }
    g_object_set(m_element, "audio-sink", sink, nullptr);
    // The flag lives as long as the sink's pad, which outlives this object
    // when a teardown is left to finish on GStreamer's worker.
    GstPad *input = gst_element_get_static_pad(sink, "sink");
    m_nothingLeft = new std::atomic<bool>(false);
    gst_pad_add_probe(input, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      noteNothingLeft, m_nothingLeft,
                      [](gpointer flag) { delete static_cast<std::atomic<bool> *>(flag); });
    gst_object_unref(input);
    m_bus = gst_element_get_bus(m_element);
    g_signal_connect(m_element, "deep-element-added", G_CALLBACK(holdParserUntilExposed), nullptr);
    g_object_set(m_element, "uri", uri, nullptr);
    gst_util_set_object_arg(G_OBJECT(m_element), "flags", "audio");
}

void PlaybinPipeline::setSilenced(bool silenced)
{
    // Turned down to nothing, not muted: with muted samples the stream did
    // not get going on PipeWire.
    g_object_set(m_gain, "volume", silenced ? 1e-6 : 1.0, nullptr);
}

PlaybinPipeline::~PlaybinPipeline()
{
    // A streaming thread may be stuck, most likely in the audio sink waiting
    // for a sound server that took the connection and never answers (libpulse
    // gives up after 30 s, a stopped server holds it for good). Setting NULL
    // joins that thread and would hold the caller as long; GStreamer's worker
    // keeps its own reference to the pipeline and finishes it in its time.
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

bool PlaybinPipeline::hasNothingLeft() const
{
    return m_nothingLeft->load();
}

bool PlaybinPipeline::returnToStart(int timeoutMs)
{
    const bool taken = gst_element_seek_simple(m_element, GST_FORMAT_TIME,
                                               GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    GstState state = GST_STATE_NULL;
    const bool paused = taken
        && gst_element_get_state(m_element, &state, nullptr, GstClockTime(timeoutMs) * GST_MSECOND)
            == GST_STATE_CHANGE_SUCCESS
        && state == GST_STATE_PAUSED;
    // Some parsers cannot go back: Sun .au's answers the seek with a stream
    // that stops where it starts, and a play would end at once.
    return paused && !hasNothingLeft();
}
