// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/monitor_recorder.h"

#include "platform/pulse_volume_mapping.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <string>

namespace {

// Records a PulseAudio monitor source on a thread of its own and reduces each window of 882 stereo
// frames to one RMS value per channel. start() opens the stream, launches record() and waits on a
// promise until the first window has been read; stop() ends the thread and frees the stream. The
// mutex guards the list of levels, which levels() copies out while recording goes on. stretches()
// works on such a copy and groups neighbouring loud windows.
constexpr int framesPerWindow = MonitorRecorder::rate * MonitorRecorder::window.count() / 1000;

double median(std::vector<double> values)
{
    // With an even count this picks the upper of the two middle values: 3 out of 1, 2, 3, 4. The
    // list must not be empty.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

MonitorRecorder::~MonitorRecorder()
{
    stop();
}

void MonitorRecorder::start(const std::string &monitor)
{
    // A running recording is ended first, since assigning to a joinable m_thread would terminate
    // the program.
    stop();
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, rate, 2};
    // Fragments of one window keep what is heard close behind what is played.
    pa_buffer_attr buffer;
    buffer.maxlength = std::uint32_t(-1);
    buffer.tlength = std::uint32_t(-1);
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(framesPerWindow * pa_frame_size(&format));
    int error = 0;
    m_stream = pa_simple_new(nullptr, "Velmora tests", PA_STREAM_RECORD, monitor.c_str(),
                             "output monitor", &format, nullptr, &buffer, &error);
    if (!m_stream)
        throw std::runtime_error(std::string("cannot record the output monitor: ") + pa_strerror(error));
    {
        std::lock_guard lock(m_mutex);
        m_levels.clear();
    }
    // stop() leaves this flag set, so it must be cleared before the new thread starts or record()
    // would return at once.
    m_stopping = false;
    std::promise<void> hearing;
    std::future<void> firstWindow = hearing.get_future();
    // The thread owns the promise. If record() returns before the first window, the promise is
    // destroyed unfulfilled and get() below throws future_error.
    m_thread = std::thread([this, hearing = std::move(hearing)]() mutable { record(hearing); });
    // An idle sink may sleep for a long block (a null sink up to 2 s) before
    // it serves the new stream: the time line starts once it does.
    if (firstWindow.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        stop();
        throw std::runtime_error("the output monitor stays silent");
    }
    try {
        firstWindow.get();
    } catch (const std::future_error &) {
        stop();
        throw std::runtime_error("the output monitor closed");
    }
}

void MonitorRecorder::stop()
{
    if (m_thread.joinable()) {
        m_stopping = true;
        // The thread must be joined before the stream is freed, because record() reads from it. A
        // second call finds nothing to do.
        m_thread.join();
    }
    if (m_stream) {
        pa_simple_free(m_stream);
        m_stream = nullptr;
    }
}

void MonitorRecorder::record(std::promise<void> &hearing)
{
    // Left and right samples alternate, so a window holds 1764 floats.
    std::vector<float> samples(std::size_t(framesPerWindow) * 2);
    std::int64_t windows = 0;
    while (!m_stopping) {
        int error = 0;
        if (pa_simple_read(m_stream, samples.data(), samples.size() * sizeof(float), &error) < 0)
            return; // the server went away: what was heard so far stands
        const auto read = std::chrono::steady_clock::now();
        const pa_usec_t held = pa_simple_get_latency(m_stream, &error);
        if (windows == 0) {
            // Set before the promise is fulfilled, so that the thread in start() sees the value
            // once it returns and elapsed() can use it.
            m_started = read - window;
            hearing.set_value();
        }
        double left = 0, right = 0;
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            left += double(samples[i]) * samples[i];
            right += double(samples[i + 1]) * samples[i + 1];
        }
        // A window read 100 ms after m_started with 30 ms still held back began at 100 - 20 - 30 =
        // 50 ms. An unknown latency counts as 0.
        const auto heard = std::chrono::duration_cast<std::chrono::microseconds>(read - m_started - window)
                           - std::chrono::microseconds(held == pa_usec_t(-1) ? 0 : held);
        const MonitorLevel level{windows * window, std::sqrt(left / framesPerWindow),
                                 std::sqrt(right / framesPerWindow), heard};
        ++windows;
        // Locked only for the append, so levels() never waits for a blocking read.
        std::lock_guard lock(m_mutex);
        m_levels.push_back(level);
    }
}

std::vector<MonitorLevel> MonitorRecorder::levels() const
{
    std::lock_guard lock(m_mutex);
    return m_levels;
}

std::chrono::milliseconds MonitorRecorder::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started);
}

std::vector<SoundStretch> MonitorRecorder::stretches(const std::vector<MonitorLevel> &levels, double threshold)
{
    std::vector<SoundStretch> found;
    for (auto it = levels.begin(); it != levels.end();) {
        const auto loud = [threshold](const MonitorLevel &l) { return std::max(l.left, l.right) > threshold; };
        const auto first = std::find_if(it, levels.end(), loud);
        if (first == levels.end())
            break;
        const auto last = std::find_if_not(first, levels.end(), loud);
        std::vector<double> left, right;
        for (auto l = first; l != last; ++l) {
            left.push_back(l->left);
            right.push_back(l->right);
        }
        // The end is that of the last loud window: loud windows at 60, 80 and 100 ms give a
        // stretch from 60 to 120 ms. first is loud, so neither median gets an empty list.
        found.push_back({first->at, std::prev(last)->at + window, median(left), median(right)});
        it = last;
    }
    return found;
}

double MonitorRecorder::gain(quint16 level)
{
    return pa_sw_volume_to_linear(pulseVolumeFromLevel(level));
}
