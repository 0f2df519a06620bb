// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/tone_player.h"

#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

// Plays a sine through libpulse's blocking simple API on one stream opened in the constructor.
// play() appends samples to that stream, and drain() waits until those queued have been played.
// m_frame counts on from one play() to the next, so the sine keeps its phase across calls.
TonePlayer::TonePlayer()
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, MonitorRecorder::rate, 2};
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(2'000'000, &format));
    // One frame is enough to start playback; the server's default would hold a short tone back
    // until much more was queued.
    buffer.prebuf = std::uint32_t(pa_frame_size(&format));
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    int error = 0;
    m_stream = pa_simple_new(nullptr, "Velmora tests", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr,
                             &buffer, &error);
    // A throw here skips the destructor, so pa_simple_free never meets a null stream.
    if (!m_stream)
        throw std::runtime_error(std::string("cannot play: ") + pa_strerror(error));
}

TonePlayer::~TonePlayer()
{
    // Freeing does not wait for queued sound: call drain() first to hear the tone out.
    pa_simple_free(m_stream);
}

void TonePlayer::play(std::chrono::milliseconds duration)
{
    const std::int64_t frames = MonitorRecorder::rate * duration.count() / 1000;
    std::vector<float> samples;
    samples.reserve(std::size_t(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i, ++m_frame) {
        const auto value = float(peak * std::sin(2 * std::numbers::pi * 440.0 * double(m_frame) / MonitorRecorder::rate));
        samples.push_back(value);
        samples.push_back(value);
    }
    int error = 0;
    if (pa_simple_write(m_stream, samples.data(), samples.size() * sizeof(float), &error) < 0)
        throw std::runtime_error(std::string("cannot play: ") + pa_strerror(error));
}

void TonePlayer::drain()
{
    int error = 0;
    pa_simple_drain(m_stream, &error);
}

double TonePlayer::rmsAt(quint16 level)
{
    return heardRms(level, peak);
}
