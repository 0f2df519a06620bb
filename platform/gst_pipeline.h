// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gst/gst.h>

#include <functional>
#include <optional>

// One playbin, audio only, for one local file, and its bus. Its decoded
// samples reach the sink as 32-bit floats: on the sound server's output
// named, or on the default audio sink when none is.
// Letting go of it shuts it down (state NULL), which joins its streaming
// threads; that never holds the caller longer than teardownBoundMs: a
// pipeline not shut down by then is left to finish on GStreamer's own worker
// thread.
class PlaybinPipeline {
public:
    static constexpr int teardownBoundMs = 2000;

    // Throws PlatformError when playbin or a part of the sink is not
    // installed.
    PlaybinPipeline(const char *uri, const char *output);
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

    // Readies the named output's sink, which connects it to its sound
    // server, and asks that server whether it has the output, on GStreamer's
    // worker thread; NoAnswer when that has not been told within boundMs.
    enum class Output { There, NotThere, ServerUnreachable, NoAnswer };
    Output askForOutput(int boundMs);

    // The level of the play's own stream, linear: 1.0 leaves the samples as
    // they are.
    void setStreamVolume(double linear);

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
    // Runs work on GStreamer's worker thread: true once it has run, false
    // when it has not within boundMs; it then goes on by itself.
    bool runWithin(std::function<void(GstElement *)> work, int boundMs);

    GstElement *m_element;
    GstElement *m_outputSink = nullptr; // the named output's sink, when there is one
    GstBus *m_bus;
    GstClockID m_clockWait = nullptr;
};
