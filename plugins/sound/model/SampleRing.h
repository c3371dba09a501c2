// SampleRing: a fixed ring of samples from one producer thread (the synthesis, on the
// run thread) to one consumer thread (the audio output), without locks.
//
// The producer never waits: what does not fit is dropped, so a simulation that runs
// faster than real time loses samples instead of building up memory or delay. The
// consumer takes what is there; the audio side plays silence for the rest. Indices count
// samples since construction (64 bits: they never wrap) and are published with
// release/acquire, so each side sees the other's samples complete.
//
// DiscardQueued, from the producer, tells the consumer to skip everything queued so far
// (stale samples of an earlier run); DiscardAll does the same from the consumer side.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class SampleRing {
public:
    // a_nCapacity is rounded up to a power of two (at least 2).
    explicit SampleRing(size_t a_nCapacity);
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    size_t Capacity() const { return size_t(m_nMask) + 1; }

    // Producer: queues up to a_count samples; returns how many fit (the rest are dropped).
    size_t Push(const int16_t* a_pSamples, size_t a_count);
    // Producer: the consumer skips what is queued now.
    void DiscardQueued();

    // Consumer: takes up to a_count samples into a_pOut; returns how many it took.
    size_t Pop(int16_t* a_pOut, size_t a_count);
    // Consumer: samples queued now.
    size_t Available();
    // Consumer: drops everything queued.
    void DiscardAll();

    // Samples the producer had to drop since construction.
    uint64_t Dropped() const { return m_nDropped.load(std::memory_order_relaxed); }

private:
    // The consumer's read index after any discard the producer asked for.
    uint64_t ReadIndex();

    std::unique_ptr<int16_t[]> m_pSamples;
    uint64_t m_nMask;
    alignas(64) std::atomic<uint64_t> m_nWrite{0};
    std::atomic<uint64_t> m_nDiscardTo{0};
    std::atomic<uint64_t> m_nDropped{0};
    alignas(64) std::atomic<uint64_t> m_nRead{0};
};
