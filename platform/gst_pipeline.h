#pragma once

#include <gst/gst.h>

#include <atomic>
#include <optional>

// One playbin, audio only, for one local file, and its bus. Its decoded
// samples reach the sink as 32-bit floats, through a gain that can silence
// them.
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

    // Turns the samples down to nothing, or lets them through as they are.
    void setSilenced(bool silenced);

    // Whether the stream that reached the sink has nothing left to play: it
    // ran to its end there, or was sought to where it stops.
    bool hasNothingLeft() const;

    // Brings a paused pipeline back to its start with a flushing seek. True
    // only when the seek was taken, the stream it gives has something left to
    // play, and the pipeline stands paused again within timeoutMs.
    bool returnToStart(int timeoutMs);

private:
    GstElement *m_element;
    GstBus *m_bus;
    GstElement *m_gain = nullptr; // held by the playbin's audio filter
    std::atomic<bool> *m_nothingLeft = nullptr; // held by the probe on the sink's input
};
