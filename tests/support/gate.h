#pragma once

#include <condition_variable>
#include <mutex>

// Where a worker's calls wait while a test holds them up: closed, every
// pass() waits until the test opens it. Tests see how many calls have come
// to it, so that they know when the worker is held.
class Gate {
public:
    explicit Gate(bool open = true) : m_open(open) {}

    void pass();
    void open();
    void close();
    int arrivals() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open;
    int m_arrivals = 0;
};
