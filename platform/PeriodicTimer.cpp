#include "platform/PeriodicTimer.h"

#include <system_error>

std::unique_ptr<PeriodicTimer> PeriodicTimer::Create(std::chrono::nanoseconds period,
                                                     Callback callback, void* context)
{
    if (period <= std::chrono::nanoseconds::zero() || callback == nullptr) return nullptr;
    std::unique_ptr<PeriodicTimer> timer(new PeriodicTimer(period, callback, context));
    try {
        timer->m_thread = std::thread(&PeriodicTimer::Body, timer.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return timer;
}

PeriodicTimer::PeriodicTimer(std::chrono::nanoseconds period, Callback callback, void* context)
    : m_period(period), m_callback(callback), m_context(context)
{
}

PeriodicTimer::~PeriodicTimer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void PeriodicTimer::Body()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now() + m_period;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // wait_until on steady_clock is an absolute wait on CLOCK_MONOTONIC.
        if (m_wake.wait_until(lock, next, [this] { return m_stop; })) return;
        lock.unlock();
        m_callback(m_context);
        lock.lock();
        next += m_period;
        // A host too busy to wake us in time gets one late tick, not a burst of the missed
        // ones; the following ticks keep their places on the 10 ms grid.
        const Clock::time_point now = Clock::now();
        if (next <= now) next += ((now - next) / m_period + 1) * m_period;
    }
}
