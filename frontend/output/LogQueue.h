// LogQueue: the hand-over of log point messages from the thread that runs the firmware to
// the user interface thread.
//
// One writer and one reader, a fixed ring of message slots, two atomic counters: Push
// never waits, never allocates and never takes a lock, so a log point costs the run thread
// a copy of its text. When the reader falls behind and the ring is full, further messages
// are counted as dropped instead of stopping the run; the reader learns how many.
//
// The writer is whoever executes instructions: a run thread, or the user interface thread
// itself for a single step. They never write at the same time (a single step is refused
// while a run thread exists, and starting and joining the thread order them).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

class LogQueue {
public:
    static constexpr size_t SLOTS = 1024;
    static constexpr size_t TEXT_SIZE = 256; // longer messages are cut

    // The writer's side.
    void Push(const char* a_zMessage)
    {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) >= SLOTS) {
            m_dropped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        char* text = m_slots[head % SLOTS].text;
        std::strncpy(text, a_zMessage, TEXT_SIZE - 1);
        text[TEXT_SIZE - 1] = '\0';
        m_head.store(head + 1, std::memory_order_release);
    }

    // The reader's side: calls a_take(const char*) for each waiting message, oldest first;
    // returns how many there were.
    template <typename F>
    size_t Drain(F&& a_take)
    {
        const size_t head = m_head.load(std::memory_order_acquire);
        size_t tail = m_tail.load(std::memory_order_relaxed);
        const size_t count = head - tail;
        for (; tail != head; ++tail) {
            a_take(static_cast<const char*>(m_slots[tail % SLOTS].text));
            m_tail.store(tail + 1, std::memory_order_release);
        }
        return count;
    }
    // Messages dropped since the last call.
    uint64_t TakeDropped() { return m_dropped.exchange(0, std::memory_order_relaxed); }

    // A BreakLogSink (cpu/BreakPointSet.h) with the queue as its context.
    static void Sink(const char* a_zMessage, void* a_context) { static_cast<LogQueue*>(a_context)->Push(a_zMessage); }

private:
    struct Slot {
        char text[TEXT_SIZE];
    };
    std::array<Slot, SLOTS> m_slots{};
    std::atomic<size_t> m_head{0}; // written by the writer
    std::atomic<size_t> m_tail{0}; // written by the reader
    std::atomic<uint64_t> m_dropped{0};
};
