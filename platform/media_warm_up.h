#pragma once

#include <thread>

// Readies the media system on a worker thread while the program is idle:
// GStreamer initialised, and a short silent file opened once through the
// media device, so that the plugins a play needs are loaded and the audio
// sink has been made once. The process's first play then costs what later
// ones do. A play asked for meanwhile needs nothing of it: it waits for the
// initialisation, or does it itself, and loads whatever is still missing.
// Any failure is left for the play to meet and report.
class MediaWarmUp {
public:
    MediaWarmUp() = default;
    ~MediaWarmUp(); // waits for the warm-up to end: 5 s at most
    MediaWarmUp(const MediaWarmUp &) = delete;
    MediaWarmUp &operator=(const MediaWarmUp &) = delete;

    // Starts the warm-up; only the first call does anything.
    void start();

private:
    std::thread m_worker;
};
