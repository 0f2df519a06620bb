#include "platform/gst_media_device.h"

#include "platform/disk_name.h"
#include "platform/gst_pipeline.h"
#include "platform/platform_error.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QtDebug>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Preroll of a local file takes milliseconds; a file that is still not ready
// after this long never will be, and the caller is waiting.
constexpr qint64 openTimeoutMs = 5000;
// Pausing only waits for the sink to take the buffer in flight.
constexpr GstClockTime stopTimeout = 2 * GST_SECOND;
// How long one look at the pipeline answers position and length.
constexpr qint64 answerLifetimeMs = 5;
// A readied stream plays this long, silenced, before it is paused again, and
// its clock is then watched this long to see that it has stopped. The first
// pause seldom stops it, the second mostly does; with the processors busy
// (sanitized builds, two at once) one in 25 took four or five plays, and
// under a whole test suite five were once not enough.
constexpr auto primingPlay = std::chrono::milliseconds(20);
constexpr auto primingWatch = std::chrono::milliseconds(20);
constexpr int primingAttempts = 10;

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

// A pipeline for the named file, not yet started.
std::unique_ptr<PlaybinPipeline> pipelineFor(const QString &fileName)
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
    return std::make_unique<PlaybinPipeline>(uri.get());
}

PlatformError notReadyInTime()
{
    return PlatformError(
        QStringLiteral("The media file did not become ready to play within %1 seconds.").arg(openTimeoutMs / 1000));
}

// A pipeline that is still short of PAUSED after the bound is let go of by
// the caller's throw, in bounded time however stuck it is.
void waitForPreroll(PlaybinPipeline &pipeline)
{
    const QDeadlineTimer deadline(openTimeoutMs);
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

// The sound server's clock for a stream that has never played runs on while
// the stream waits, corked, and the sink places the first sample by that
// clock: a file readied ahead and played a second later was heard a second
// late (measured, on PulseAudio and PipeWire alike). Once a stream has
// played, pausing it stops its clock. So the readied stream plays for a
// moment, silenced, is paused, and is watched until its clock stands still;
// a flushing seek then brings the file back to its start. A stream whose
// clock never stood still (a sink that keeps time by the system's clock, as
// the silent one does without a sound server), or that did not get back to
// its start, would be heard late or not from its start: it is not readied.
bool primeStream(PlaybinPipeline &pipeline)
{
    GstElement *element = pipeline.element();
    bool clockStopped = false;
    for (int attempt = 0; attempt < primingAttempts && !clockStopped; ++attempt) {
        gst_element_set_state(element, GST_STATE_PLAYING);
        std::this_thread::sleep_for(primingPlay);
        gst_element_set_state(element, GST_STATE_PAUSED);
        gst_element_get_state(element, nullptr, nullptr, stopTimeout);
        GstClock *clock = gst_element_get_clock(element);
        if (!clock)
            return false;
        const GstClockTime before = gst_clock_get_time(clock);
        std::this_thread::sleep_for(primingWatch);
        const GstClockTime after = gst_clock_get_time(clock);
        gst_object_unref(clock);
        // A stream that never got going stands still as well, short of its
        // first sample (a readied stream that stayed silent when played had
        // its clock stuck 12 ms below zero): it must have run first.
        const bool played = gint64(after) > 0;
        clockStopped = played && after - before < GST_MSECOND;
    }
    // A stream that ran to its end while it played silenced (a file shorter
    // than what the sink takes in ahead) went dry on the server; sought back
    // and played, its clock once came back below zero and never moved again,
    // and the file was never heard (a few plays in a thousand, with both
    // processors busy). It is opened afresh instead.
    if (!clockStopped || pipeline.hasNothingLeft())
        return false;

    // Turned up again before the seek, whose first buffer passes the gain
    // on its way to the sink: the file's first sound must not be lost.
    pipeline.setSilenced(false);
    return pipeline.returnToStart(openTimeoutMs);
}

} // namespace

GstMediaDevice::GstMediaDevice() = default;

GstMediaDevice::~GstMediaDevice()
{
    close();
}

void GstMediaDevice::open(const QString &fileName)
{
    closePipeline();
    m_openWasReadied = adoptPrepared(fileName);
    if (!m_openWasReadied) {
        cancelPrepared();
        initialiseGStreamer();
        std::unique_ptr<PlaybinPipeline> opened = pipelineFor(fileName);
        waitForPreroll(*opened);
        m_pipeline = std::move(opened);
    }
    m_atStart = true;
    queryDuration();
}

void GstMediaDevice::prepare(const QString &fileName)
{
    cancelPrepared();
    // Readied in the slot a play uses, which a file open now still holds.
    if (m_pipeline)
        return;
    try {
        initialiseGStreamer();
        std::unique_ptr<PlaybinPipeline> readied = pipelineFor(fileName);
        // Silenced in the samples themselves: PipeWire does not honour a
        // stream that asks to start muted, and the readying was heard.
        readied->setSilenced(true);
        waitForPreroll(*readied);
        if (!primeStream(*readied))
            return;
        m_prepared = std::move(readied);
        m_preparedName = fileName;
    } catch (const PlatformError &) {
        // Left for open() to meet and report.
    }
}

bool GstMediaDevice::adoptPrepared(const QString &fileName)
{
    if (!m_prepared || fileName != m_preparedName)
        return false;
    // A sound server gone meanwhile leaves the file to be opened afresh.
    if (const MessagePtr trouble{gst_bus_pop_filtered(m_prepared->bus(), GST_MESSAGE_ERROR)})
        return false;
    GstState state = GST_STATE_NULL;
    if (gst_element_get_state(m_prepared->element(), &state, nullptr, 0) != GST_STATE_CHANGE_SUCCESS
        || state != GST_STATE_PAUSED)
        return false;
    m_pipeline = std::move(m_prepared);
    m_preparedName.clear();
    return true;
}

void GstMediaDevice::cancelPrepared()
{
    m_prepared.reset();
    m_preparedName.clear();
}

void GstMediaDevice::play()
{
    if (!m_pipeline)
        return;
    // The flush of the seek ends any run in progress; what that run left on
    // the bus, its end above all, must not be taken for the new run's. A
    // file just opened stands at its start already, and is not sought:
    // some parsers (Sun .au) end a stream at once after a seek to 0.
    if (!m_atStart)
        gst_element_seek_simple(m_pipeline->element(), GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    m_atStart = false;
    while (GstMessage *stale = gst_bus_pop(m_pipeline->bus()))
        gst_message_unref(stale);
    m_ended = false;
    m_lastPosition = 0;
    m_lookedAt.invalidate();
    gst_element_set_state(m_pipeline->element(), GST_STATE_PLAYING);
}

void GstMediaDevice::stop()
{
    if (!m_pipeline)
        return;
    gst_element_set_state(m_pipeline->element(), GST_STATE_PAUSED);
    gst_element_get_state(m_pipeline->element(), nullptr, nullptr, stopTimeout);
    m_lookedAt.invalidate();
}

void GstMediaDevice::close()
{
    closePipeline();
    cancelPrepared();
}

void GstMediaDevice::closePipeline()
{
    m_pipeline.reset();
    m_ended = false;
    m_lastPosition = 0;
    m_length = 0;
    m_lookedAt.invalidate();
}

qint64 GstMediaDevice::position()
{
    if (!m_pipeline)
        return 0;
    update();
    if (m_ended)
        return m_length;
    // Only the end of the stream brings the position to the length: the
    // sink's clock may run past the last sample, and a length known early
    // may be an estimate that the stream outlasts.
    return m_length > 0 ? std::min(m_lastPosition, m_length - 1) : m_lastPosition;
}

qint64 GstMediaDevice::length()
{
    if (!m_pipeline)
        return 0;
    update();
    if (m_ended)
        return m_length;
    // Some streams (a Sun .au file, for one) tell their length only once they
    // play, or never; until then no position may pass for the end.
    return m_length > 0 ? m_length : unknownLength;
}

void GstMediaDevice::update()
{
    // A watcher asks position and length several times in a row, within
    // microseconds; each query goes down to the sound server's clock. One
    // look answers them all for a moment far shorter than a poll interval.
    if (m_lookedAt.isValid() && !m_lookedAt.hasExpired(answerLifetimeMs))
        return;
    readBus();
    if (!m_ended) {
        queryDuration();
        gint64 ns = 0;
        if (gst_element_query_position(m_pipeline->element(), GST_FORMAT_TIME, &ns) && ns >= 0)
            m_lastPosition = toMs(ns);
    }
    m_lookedAt.start();
}

qint64 GstMediaDevice::queryDuration()
{
    gint64 ns = 0;
    if (gst_element_query_duration(m_pipeline->element(), GST_FORMAT_TIME, &ns) && ns >= 0)
        m_length = toMs(ns);
    return m_length;
}

void GstMediaDevice::readBus()
{
    while (GstMessage *raw = gst_bus_pop(m_pipeline->bus())) {
        const MessagePtr message(raw);
        handle(message.get());
    }
}

void GstMediaDevice::handle(GstMessage *message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        markEnded();
        break;
    case GST_MESSAGE_ERROR:
        // A stream that fails while playing (a file cut short or changed
        // under us, a sound server gone) never reaches its end by itself.
        // Counting it as ended lets a caller waiting for the end go on, the
        // way it would after a sound that was simply shorter.
        qWarning("Media playback stopped: %s", qUtf8Printable(errorText(message)));
        markEnded();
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

void GstMediaDevice::markEnded()
{
    if (m_ended)
        return;
    m_ended = true;
    // A stream whose length was never known ends where it got to.
    if (queryDuration() <= 0) {
        gint64 ns = 0;
        if (gst_element_query_position(m_pipeline->element(), GST_FORMAT_TIME, &ns) && ns >= 0)
            m_lastPosition = std::max(m_lastPosition, toMs(ns));
        m_length = m_lastPosition;
    }
}
