// PeriodicTimer: calls a function at a fixed period on a thread of its own.
//
// The thread sleeps to absolute deadlines on the monotonic clock (start + k x period), so
// the ticks do not drift with the time the callback or the scheduler takes; a tick that
// comes too late is not repeated to catch up. The callback runs on the timer thread and
// must be short: the run control's only clears a flag and wakes the run thread.
//
// Destroying the timer wakes its thread at once and joins it; after the destructor
// returns the callback is not running and is never called again.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class PeriodicTimer {
public:
    using Callback = void (*)(void* context);

    // A running timer, or null when the platform cannot give one (no thread).
    static std::unique_ptr<PeriodicTimer> Create(std::chrono::nanoseconds period,
                                                 Callback callback, void* context);

    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

private:
    PeriodicTimer(std::chrono::nanoseconds period, Callback callback, void* context);
    void Body();

    const std::chrono::nanoseconds m_period;
    const Callback m_callback;
    void* const m_context;
    // Guards only m_stop; held by the timer thread while it sleeps, never by the callback.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

// The signature of PeriodicTimer::Create, so that a user can be given another source of
// timers (a test injects one that fails).
using PeriodicTimerFactory = std::unique_ptr<PeriodicTimer> (*)(std::chrono::nanoseconds period,
                                                                PeriodicTimer::Callback callback,
                                                                void* context);
