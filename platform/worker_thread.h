// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QObject;

// One thread that runs the jobs posted to it, one at a time, in the order
// posted, so that calls which may wait on a slow service never hold up the
// thread that asks for them. A job hands what it found out back to the
// owner's thread through the Reply it is given; there it runs, queued, in
// the owner's event loop, as long as the owner lives.
//
// finish() lets the jobs already posted run and ends the thread within a
// bound. A thread still inside a job at the bound, held in a call that a
// hung service never answers, is abandoned: it runs on by itself, nothing
// it replies reaches the owner any more, and the jobs behind it are
// dropped. The job it is inside still uses what it captured, so jobs hold
// what they use by shared ownership, never by reference to the owner.
//
// A process that has abandoned a thread ends with _exit() once its own
// close steps are done, rather than by returning from main: an ordinary
// exit runs the static destructors and exit handlers of the very libraries
// the abandoned thread is still inside, which it may be let out of at any
// moment. The owner itself may be destroyed: nothing of it is touched.
class WorkerThread {
public:
    class Reply;
    class Door;
    using Job = std::function<void(const Reply &reply)>;
    using Clock = std::chrono::steady_clock;

    // name: the thread's name as tools show it (at most 15 bytes).
    WorkerThread(QObject &owner, const char *name);
    // Finishes within a second when finish() was not called.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // From the owner's thread, as finish(). Jobs posted once finish() has
    // been called are dropped.
    void post(Job job);
    // A job with nothing to reply.
    void post(std::function<void()> work);
    // True when every job posted has run and the thread has ended; false
    // when the thread was still inside a job at the deadline and is
    // abandoned. A later call gives the first call's answer.
    bool finish(Clock::time_point deadline);
    bool finish(std::chrono::milliseconds bound) { return finish(Clock::now() + bound); }
    // A way in for another thread, which may outlive this object.
    Door door() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
    bool m_finished = false;
    bool m_ended = false;
};

// Runs a function on the owner's thread, queued behind what is already
// waiting there; nothing once the worker is abandoned.
class WorkerThread::Reply {
public:
    void operator()(std::function<void()> onOwnersThread) const;

private:
    friend class WorkerThread;
    explicit Reply(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

// Posts jobs from any thread, as post() does; once finish() has been
// called, or the worker has gone, what is posted is dropped.
class WorkerThread::Door {
public:
    void post(Job job) const;

private:
    friend class WorkerThread;
    explicit Door(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};
