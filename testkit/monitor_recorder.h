// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

// The loudness of one stretch of the output: RMS per channel, 1.0 = full scale.
struct MonitorLevel {
    std::chrono::milliseconds at; // window start, since MonitorRecorder::start()
    double left = 0;
    double right = 0;
    // The window's start on the wall clock, from when the window was read less what the
    // server still held back: unlike `at`, not shifted by samples a loaded
    // server dropped, but only as exact as the server's latency report.
    std::chrono::microseconds heard{};
};

// A run of windows with sound on either channel, and its typical loudness
// (the median, so the part-filled windows at its edges do not pull it down).
struct SoundStretch {
    std::chrono::milliseconds begin;
    std::chrono::milliseconds end;
    double left = 0;
    double right = 0;
};

// Listens to what a sink really puts out (its monitor, after the sink's
// volume and mute; the default sink's unless told) and keeps the loudness of
// every 20 ms window.
// Times come from the count of samples heard, so a loaded machine delays
// them but does not stretch them.
class MonitorRecorder {
public:
    static constexpr std::chrono::milliseconds window{20};
    static constexpr int rate = 44100;

    MonitorRecorder() = default;
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder &) = delete;
    MonitorRecorder &operator=(const MonitorRecorder &) = delete;

    // Returns once the monitor is heard; throws std::runtime_error when it
    // cannot be opened or stays silent. The monitor is a source's name, as
    // "SINK.monitor".
    void start(const std::string &monitor = "@DEFAULT_MONITOR@");
    void stop();

    std::vector<MonitorLevel> levels() const;
    // Time since start() on the wall clock, to mark a test's own actions.
    std::chrono::milliseconds elapsed() const;

    // Loudness above threshold on either channel counts as sound.
    static std::vector<SoundStretch> stretches(const std::vector<MonitorLevel> &levels, double threshold);
    // The factor the sink scales amplitudes by at this channel level.
    static double gain(quint16 level);

private:
    void record(std::promise<void> &hearing);

    pa_simple *m_stream = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
    std::chrono::steady_clock::time_point m_started;
    mutable std::mutex m_mutex;
    std::vector<MonitorLevel> m_levels;
};
