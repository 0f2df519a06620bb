// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/worker_thread.h"

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>

#include <pthread.h>

namespace {

// Long enough for the last jobs of a healthy service, short enough that a
// forgotten finish() never holds up the program's end for long.
constexpr std::chrono::seconds finishOnDestruction{1};

} // namespace

// Shared by the owner's side and the thread, so that an abandoned thread
// still has it when the owner is gone.
struct WorkerThread::State {
    explicit State(QObject &owner) : owner(owner) {}

    QObject &owner;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool finishing = false; // no more jobs come: end once the queue is empty
    bool abandoned = false; // the owner no longer waits for anything
    bool ended = false;
};

WorkerThread::WorkerThread(QObject &owner, const char *name)
    : m_state(std::make_shared<State>(owner))
{
    m_thread = std::thread([state = m_state] {
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->changed.wait(lock, [&] { return !state->jobs.empty() || state->finishing; });
            if (state->jobs.empty() || state->abandoned)
                break;
            {
                Job job = std::move(state->jobs.front());
                state->jobs.pop_front();
                lock.unlock();
                job(Reply(state));
                // What the job holds is let go of here, on this thread: the
                // last hold on a device ends its life where its calls ran.
            }
            lock.lock();
        }
        state->ended = true;
        state->changed.notify_all();
    });
    // Told apart from the others in a debugger, in top -H, and by a test
    // waiting for an abandoned one to end; named here, so that it has its
    // name before anyone looks.
    pthread_setname_np(m_thread.native_handle(), name);
}

WorkerThread::~WorkerThread()
{
    finish(finishOnDestruction);
}

void WorkerThread::post(Job job)
{
    door().post(std::move(job));
}

WorkerThread::Door WorkerThread::door() const
{
    return Door(m_state);
}

void WorkerThread::Door::post(Job job) const
{
    const std::scoped_lock lock(m_state->mutex);
    if (m_state->finishing)
        return;
    m_state->jobs.push_back(std::move(job));
    m_state->changed.notify_all();
}

void WorkerThread::post(std::function<void()> work)
{
    post([work = std::move(work)](const Reply &) { work(); });
}

bool WorkerThread::finish(Clock::time_point deadline)
{
    if (m_finished)
        return m_ended;
    m_finished = true;
    std::deque<Job> dropped;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->finishing = true;
        m_state->changed.notify_all();
        m_ended = m_state->changed.wait_until(lock, deadline, [this] { return m_state->ended; });
        if (!m_ended) {
            m_state->abandoned = true;
            dropped.swap(m_state->jobs);
        }
    }
    if (m_ended)
        m_thread.join();
    else
        m_thread.detach();
    return m_ended;
}

void WorkerThread::Reply::operator()(std::function<void()> onOwnersThread) const
{
    // Under the lock, so that finish() cannot abandon the thread, and the
    // owner go, between the check and the posting.
    const std::scoped_lock lock(m_state->mutex);
    if (!m_state->abandoned)
        QMetaObject::invokeMethod(&m_state->owner, std::move(onOwnersThread), Qt::QueuedConnection);
}
