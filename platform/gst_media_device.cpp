// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst_media_device.h"

#include "platform/disk_name.h"
#include "platform/gst_pipeline.h"
#include "platform/platform_error.h"
#include "platform/pulse_volume_mapping.h"

#include <QDeadlineTimer>
#include <QFileInfo>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <pulse/volume.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Preroll of a local file takes milliseconds; a file that is still not ready
// after this long never will be, and the caller is waiting.
constexpr qint64 openTimeoutMs = 5000;
// Pausing only waits for the sink to take the buffer in flight.
constexpr GstClockTime stopTimeout = 2 * GST_SECOND;
// The name of the message a play's first moment of sound is posted with.
constexpr const char *soundFlowing = "velmora-sound-flowing";

struct GErrorFree {
    void operator()(GError *error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gchar *text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct MessageUnref {
    void operator()(GstMessage *message) const { gst_message_unref(message); }
};
using MessagePtr = std::unique_ptr<GstMessage, MessageUnref>;

void initialiseGStreamer()
{
    // gst_init_check is safe to repeat, but its failure text is only given
    // the first time: keep it for every later device. A thread that comes
    // while another initialises waits here for the outcome.
    static const QString failure = [] {
        GError *raw = nullptr;
        if (gst_init_check(nullptr, nullptr, &raw)) {
            gst_pb_utils_init();
            return QString();
        }
        const ErrorPtr error(raw);
        return error ? QString::fromUtf8(error->message)
                     : QStringLiteral("The GStreamer media system could not be initialised.");
    }();
    if (!failure.isEmpty())
        throw PlatformError(failure);
}

// GStreamer's own wording for a kind of failure, as its elements would post it.
QString standardText(GQuark domain, gint code)
{
    const GCharPtr text(gst_error_get_message(domain, code));
    return QString::fromUtf8(text.get());
}

QString errorText(GstMessage *message)
{
    GError *raw = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &raw, &debug);
    const ErrorPtr error(raw);
    const GCharPtr debugInfo(debug);
    return error ? QString::fromUtf8(error->message)
                 : standardText(GST_CORE_ERROR, GST_CORE_ERROR_FAILED);
}

// A decoder or parser the file needs is not installed: the parts that were
// missing, in GStreamer's description ("DVI ADPCM decoder"), tell the user
// what to look for, where the error itself only says that something is.
QString missingPartsText(const QStringList &missing)
{
    return QStringLiteral("This file's format needs a part of the media system that is not installed: %1.")
        .arg(missing.join(QStringLiteral(", ")));
}

qint64 toMs(gint64 ns) { return ns / gint64(GST_MSECOND); }

// A pipeline for the named file, to be heard on the output named, not yet
// started.
std::unique_ptr<PlaybinPipeline> pipelineFor(const QString &fileName, const QString &output)
{
    if (fileName.isEmpty())
        throw PlatformError(standardText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND));
    const QByteArray path = diskName(QFileInfo(fileName).absoluteFilePath());

    // filesrc opens whatever it is given, and open() on a FIFO with no writer
    // blocks inside set_state, beyond any timeout of ours; a device file would
    // stream forever. Only regular files are sound files. Folders are left to
    // filesrc, which refuses them at once with its own text.
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        throw PlatformError(standardText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ));

    GError *raw = nullptr;
    const GCharPtr uri(gst_filename_to_uri(path.constData(), &raw));
    const ErrorPtr uriError(raw);
    if (!uri)
        throw PlatformError(uriError ? QString::fromUtf8(uriError->message)
                                     : standardText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND));
    return std::make_unique<PlaybinPipeline>(uri.get(), output.toUtf8().constData());
}

PlatformError notReadyInTime()
{
    return PlatformError(
        QStringLiteral("The media file did not become ready to play within %1 seconds.").arg(openTimeoutMs / 1000));
}

// The sound server is asked whether the named output is there before any
// sound goes to it: PulseAudio refuses a stream for an output that is not
// there with no more than a failure to agree on a format, and PipeWire's
// pulse server quietly plays it on the default output instead.
void requireOutput(PlaybinPipeline &pipeline, const QString &output, const QDeadlineTimer &deadline)
{
    switch (pipeline.askForOutput(int(deadline.remainingTime()))) {
    case PlaybinPipeline::Output::There:
        return;
    case PlaybinPipeline::Output::NotThere:
        throw PlatformError(QStringLiteral("The sound output \"%1\" is not there.").arg(output));
    case PlaybinPipeline::Output::ServerUnreachable:
        throw PlatformError(
            QStringLiteral("The sound server that has the output \"%1\" cannot be reached.").arg(output));
    case PlaybinPipeline::Output::NoAnswer:
        break;
    }
    throw notReadyInTime();
}

// A pipeline that is still short of PAUSED after the bound is let go of by
// the caller's throw, in bounded time however stuck it is.
void waitForPreroll(PlaybinPipeline &pipeline, const QDeadlineTimer &deadline)
{
    const std::optional<GstStateChangeReturn> change =
        pipeline.changeStateWithin(GST_STATE_PAUSED, int(deadline.remainingTime()));
    if (!change)
        throw notReadyInTime();
    if (change == GST_STATE_CHANGE_SUCCESS || change == GST_STATE_CHANGE_NO_PREROLL)
        return;
    // An element that refused has posted why before set_state returned, so
    // a refusal needs no waiting.
    const bool refused = change == GST_STATE_CHANGE_FAILURE;
    QStringList missing;
    const auto wanted = GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ELEMENT);
    while (const MessagePtr message{gst_bus_timed_pop_filtered(
               pipeline.bus(), refused ? 0 : GstClockTime(std::max<qint64>(0, deadline.remainingTimeNSecs())),
               wanted)}) {
        if (gst_is_missing_plugin_message(message.get())) {
            const GCharPtr description(gst_missing_plugin_message_get_description(message.get()));
            missing << QString::fromUtf8(description.get());
        } else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
            throw PlatformError(missing.isEmpty() ? errorText(message.get()) : missingPartsText(missing));
        } else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ASYNC_DONE
                   && GST_MESSAGE_SRC(message.get()) == GST_OBJECT(pipeline.element())) {
            return;
        }
    }
    if (refused)
        throw PlatformError(missing.isEmpty() ? standardText(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE)
                                              : missingPartsText(missing));
    throw notReadyInTime();
}

} // namespace

GstMediaDevice::GstMediaDevice(std::function<void()> news)
    : m_news(std::move(news))
{
}

GstMediaDevice::~GstMediaDevice()
{
    close();
}

void GstMediaDevice::open(const QString &fileName, const PlayDestination &destination)
{
    close();
    initialiseGStreamer();
    std::unique_ptr<PlaybinPipeline> opened = pipelineFor(fileName, destination.output);
    // The level goes with the stream as it is made, so that the server's
    // memory of an earlier stream's level is not heard; PipeWire's pulse
    // server takes no level then, and is told again once the stream is
    // there.
    const double level = pa_sw_volume_to_linear(pulseVolumeFromLevel(destination.streamLevel));
    opened->setStreamVolume(level);
    const QDeadlineTimer deadline(openTimeoutMs);
    if (!destination.output.isEmpty())
        requireOutput(*opened, destination.output, deadline);
    waitForPreroll(*opened, deadline);
    opened->setStreamVolume(level);
    // What prerolling left on the bus is of no interest now.
    while (GstMessage *old = gst_bus_pop(opened->bus()))
        gst_message_unref(old);
    opened->watchBus(m_news);
    m_pipeline = std::move(opened);
    m_fileName = fileName;
    m_destination = destination;
    m_atStart = true;
}

void GstMediaDevice::play()
{
    if (!m_pipeline)
        return;
    // A file that has played, or been stopped, is opened afresh: it then
    // starts as a first play does, from a stream that has not run dry.
    // Going back on the same pipeline once left a stream on PipeWire that
    // never sounded again.
    if (!m_atStart) {
        try {
            open(m_fileName, m_destination);
        } catch (const PlatformError &error) {
            m_pending.push_back({Event::Failed, error.text()});
            return;
        }
    }
    m_atStart = false;
    ++m_play;
    m_awaitingSound = true;
    gst_element_set_state(m_pipeline->element(), GST_STATE_PLAYING);
}

void GstMediaDevice::stop()
{
    if (!m_pipeline)
        return;
    m_awaitingSound = false;
    gst_element_set_state(m_pipeline->element(), GST_STATE_PAUSED);
    gst_element_get_state(m_pipeline->element(), nullptr, nullptr, stopTimeout);
}

void GstMediaDevice::close()
{
    m_pipeline.reset();
    m_awaitingSound = false;
}

qint64 GstMediaDevice::position() const
{
    gint64 ns = 0;
    if (!m_pipeline || !gst_element_query_position(m_pipeline->element(), GST_FORMAT_TIME, &ns) || ns < 0)
        return 0;
    return toMs(ns);
}

qint64 GstMediaDevice::length() const
{
    if (!m_pipeline)
        return 0;
    gint64 ns = 0;
    if (!gst_element_query_duration(m_pipeline->element(), GST_FORMAT_TIME, &ns) || ns < 0)
        return unknownLength;
    return toMs(ns);
}

std::vector<GstMediaDevice::Event> GstMediaDevice::readBus()
{
    std::vector<Event> events = std::exchange(m_pending, {});
    while (m_pipeline) {
        const MessagePtr message{gst_bus_pop(m_pipeline->bus())};
        if (!message)
            break;
        handle(message.get(), events);
    }
    return events;
}

void GstMediaDevice::handle(GstMessage *message, std::vector<Event> &events)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED: {
        GstState now = GST_STATE_NULL;
        gst_message_parse_state_changed(message, nullptr, &now, nullptr);
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(m_pipeline->element()) && now == GST_STATE_PLAYING
            && m_awaitingSound)
            awaitSound();
        break;
    }
    case GST_MESSAGE_APPLICATION: {
        const GstStructure *fields = gst_message_get_structure(message);
        int play = 0;
        if (m_awaitingSound && gst_structure_has_name(fields, soundFlowing)
            && gst_structure_get_int(fields, "play", &play) && play == m_play) {
            m_awaitingSound = false;
            events.push_back({Event::Started, {}});
        }
        break;
    }
    case GST_MESSAGE_EOS:
        m_awaitingSound = false;
        events.push_back({Event::Ended, {}});
        break;
    case GST_MESSAGE_ERROR:
        // A stream that fails while playing (a file cut short or changed
        // under us, a sound server gone) never reaches its end by itself.
        m_awaitingSound = false;
        events.push_back({Event::Failed, errorText(message)});
        break;
    case GST_MESSAGE_CLOCK_LOST:
        // The sink that gave the clock went away; a new one is chosen when
        // the pipeline passes through PAUSED.
        if (GST_STATE_TARGET(m_pipeline->element()) == GST_STATE_PLAYING) {
            gst_element_set_state(m_pipeline->element(), GST_STATE_PAUSED);
            gst_element_set_state(m_pipeline->element(), GST_STATE_PLAYING);
        }
        break;
    default:
        break;
    }
}

// Reaching PLAYING says only that the sink was asked to start: a stream the
// sound server never takes stays silent there. The sink's clock counts what
// the server has played out, so the sound flows once that clock passes the
// moment the play's first sample was placed at: the pipeline's base time
// plus its latency.
void GstMediaDevice::awaitSound()
{
    GstElement *element = m_pipeline->element();
    GstClockTime latency = 0;
    GstQuery *query = gst_query_new_latency();
    if (gst_element_query(element, query))
        gst_query_parse_latency(query, nullptr, &latency, nullptr);
    gst_query_unref(query);
    m_pipeline->postWhenClockPasses(gst_element_get_base_time(element) + latency + GST_MSECOND, soundFlowing, m_play);
}
