/*
 * Push and Pop pass samples from the single producer to the single consumer through 64-bit indices
 * that only grow and are masked into a power-of-two buffer. The two discard calls move the
 * consumer's effective read position forward, DiscardQueued from the producer side and DiscardAll
 * from the consumer side.
 */
#include "plugins/sound/model/SampleRing.h"

#include <algorithm>
#include <bit>

SampleRing::SampleRing(size_t a_nCapacity)
{
    // For example, 4096 stays 4096 and 3000 becomes 4096, so the mask 4095 maps any index to a
    // slot; 0 or 1 become 2.
    const size_t capacity = std::bit_ceil(std::max<size_t>(a_nCapacity, 2));
    m_pSamples = std::make_unique<int16_t[]>(capacity);
    m_nMask = capacity - 1;
}

size_t SampleRing::Push(const int16_t* a_pSamples, size_t a_count)
{
    const uint64_t write = m_nWrite.load(std::memory_order_relaxed);
    const uint64_t read = m_nRead.load(std::memory_order_acquire);
    // write - read never exceeds the capacity, so space cannot underflow; a full ring leaves n at
    // 0 and counts every sample as dropped.
    const uint64_t space = Capacity() - (write - read);
    const size_t n = size_t(std::min<uint64_t>(space, a_count));
    for (size_t i = 0; i < n; ++i) m_pSamples[(write + i) & m_nMask] = a_pSamples[i];
    m_nWrite.store(write + n, std::memory_order_release);
    if (n < a_count) m_nDropped.fetch_add(a_count - n, std::memory_order_relaxed);
    return n;
}

void SampleRing::DiscardQueued()
{
    m_nDiscardTo.store(m_nWrite.load(std::memory_order_relaxed), std::memory_order_release);
}

uint64_t SampleRing::ReadIndex()
{
    const uint64_t read = m_nRead.load(std::memory_order_relaxed);
    const uint64_t discardTo = m_nDiscardTo.load(std::memory_order_acquire);
    // The further index wins, so a discard mark that is behind the read index has no effect.
    return std::max(read, discardTo);
}

size_t SampleRing::Pop(int16_t* a_pOut, size_t a_count)
{
    // The read index first, as in Available.
    const uint64_t read = ReadIndex();
    const uint64_t write = m_nWrite.load(std::memory_order_acquire);
    const size_t n = size_t(std::min<uint64_t>(write - read, a_count));
    for (size_t i = 0; i < n; ++i) a_pOut[i] = m_pSamples[(read + i) & m_nMask];
    m_nRead.store(read + n, std::memory_order_release);
    return n;
}

size_t SampleRing::Available()
{
    // The read index first: a discard mark is never past the write index loaded after it.
    const uint64_t read = ReadIndex();
    return size_t(m_nWrite.load(std::memory_order_acquire) - read);
}

void SampleRing::DiscardAll()
{
    m_nRead.store(m_nWrite.load(std::memory_order_acquire), std::memory_order_release);
}
