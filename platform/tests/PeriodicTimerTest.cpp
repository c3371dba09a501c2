/*
 * Tests for PeriodicTimer, which Create builds from a period, a C-style callback and a context
 * pointer, and which stops calling back once its owning pointer is reset. TickCounter is the
 * shared state: the callback bumps an atomic count and the tests poll that count. Create must
 * return null for a zero or negative period or a null callback.
 */
#include "platform/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>


using namespace std::chrono_literals;

namespace {

struct TickCounter {
    std::atomic<int> ticks{0};
    // Static and taking a void* so it fits a plain C callback; the context is the TickCounter
    // handed to Create.
    static void OnTick(void* context)
    {
        auto* self = static_cast<TickCounter*>(context);
        self->ticks.fetch_add(1);
        self->ticks.notify_all();
    }
    // Waits (generously) until at least n ticks have come.
    bool WaitFor(int n)
    {
        // Polls every millisecond for up to ten seconds and returns false on timeout, so a dead
        // timer fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ticks.load() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

} // namespace

TEST(PeriodicTimer, CallsItsCallbackRepeatedly)
{
    TickCounter counter;
    auto timer = PeriodicTimer::Create(2ms, &TickCounter::OnTick, &counter);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(counter.WaitFor(5));
}

TEST(PeriodicTimer, DestructionEndsTheTicks)
{
    TickCounter counter;
    auto timer = PeriodicTimer::Create(1ms, &TickCounter::OnTick, &counter);
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(counter.WaitFor(2));
    timer.reset();
    // Snapshot taken after the reset; at a 1 ms period, 20 ms of waiting would add ticks if any
    // were still being delivered.
    const int after = counter.ticks.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(counter.ticks.load(), after);
}

TEST(PeriodicTimer, DestructionDoesNotWaitForTheNextTick)
{
    // A timer whose first tick lies an hour ahead must still go away at once; this
    // returns only if the sleeping thread is woken.
    TickCounter counter;
    auto timer = PeriodicTimer::Create(1h, &TickCounter::OnTick, &counter);
    ASSERT_NE(timer, nullptr);
    timer.reset();
    EXPECT_EQ(counter.ticks.load(), 0);
}

TEST(PeriodicTimer, RefusesAPeriodOrCallbackItCannotServe)
{
    TickCounter counter;
    EXPECT_EQ(PeriodicTimer::Create(0ms, &TickCounter::OnTick, &counter), nullptr);
    EXPECT_EQ(PeriodicTimer::Create(-1ms, &TickCounter::OnTick, &counter), nullptr);
    EXPECT_EQ(PeriodicTimer::Create(1ms, nullptr, &counter), nullptr);
}
