#pragma once

#include <gst/gst.h>

#include <functional>
#include <optional>

// One playbin, audio only, for one local file, and its bus. Its decoded
// samples reach the sink as 32-bit floats.
// Letting go of it shuts it down (state NULL), which joins its streaming
// threads; that never holds the caller longer than teardownBoundMs: a
// pipeline not shut down by then is left to finish on GStreamer's own worker
// thread.
class PlaybinPipeline {
public:
    static constexpr int teardownBoundMs = 2000;

    // Throws PlatformError when playbin or the gain is not installed.
    explicit PlaybinPipeline(const char *uri);
    ~PlaybinPipeline();
    PlaybinPipeline(const PlaybinPipeline &) = delete;
    PlaybinPipeline &operator=(const PlaybinPipeline &) = delete;

    GstElement *element() const { return m_element; }
    GstBus *bus() const { return m_bus; }

    // Asks for a state change on GStreamer's worker thread, as the caller
    // may not be held by it: the change to READY connects the audio sink to
    // the sound server, which can take the connection and never answer. The
    // change's outcome, or none when it has not come within boundMs; such a
    // change goes on by itself.
    std::optional<GstStateChangeReturn> changeStateWithin(GstState target, int boundMs);

    // From now on calls news, on the thread that posts it, for each
    // message on the bus that tells how a play goes: its end, an error, the
    // pipeline's own state, the clock, and what the owner posts itself. The
    // messages stay on the bus to be read. Called once at most.
    void watchBus(std::function<void()> news);

    // Posts an application message named `name` with the field "play" on
    // the bus once the pipeline's clock has passed `time`, which it does
    // only as fast as the sink plays the sound out when the clock is the
    // sink's. Whatever was waiting to be posted so is let go of.
    void postWhenClockPasses(GstClockTime time, const char *name, int play);

private:
    void cancelClockWait();

    GstElement *m_element;
    GstBus *m_bus;
    GstClockID m_clockWait = nullptr;
};
