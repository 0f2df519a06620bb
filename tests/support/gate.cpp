/*
 * Arrivals are counted before the wait, under the same mutex, so arrivals() already includes a
 * call that is still held.
 */
#include "tests/support/gate.h"

void Gate::pass()
{
    std::unique_lock lock(m_mutex);
    ++m_arrivals;
    m_opened.wait(lock, [this] { return m_open; });
}

void Gate::open()
{
    const std::scoped_lock lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
}

void Gate::close()
{
    const std::scoped_lock lock(m_mutex);
    m_open = false;
}

int Gate::arrivals() const
{
    const std::scoped_lock lock(m_mutex);
    return m_arrivals;
}
