// The ring between the run thread and the audio thread: order, what a full ring drops,
// the two ways to discard, and one producer and one consumer at the same time.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "plugins/sound/model/SampleRing.h"

namespace {

std::vector<int16_t> Count(int16_t a_nFrom, size_t a_count)
{
    std::vector<int16_t> v(a_count);
    std::iota(v.begin(), v.end(), a_nFrom);
    return v;
}

std::vector<int16_t> PopAll(SampleRing& a_ring)
{
    std::vector<int16_t> out(a_ring.Capacity() * 2);
    out.resize(a_ring.Pop(out.data(), out.size()));
    return out;
}

TEST(SampleRing, KeepsOrderAcrossTheWrapAndDropsWhatDoesNotFit)
{
    SampleRing ring(6); // rounded up to 8
    ASSERT_EQ(ring.Capacity(), 8u);
    const std::vector<int16_t> first = Count(1, 6);
    EXPECT_EQ(ring.Push(first.data(), first.size()), 6u);
    int16_t two[2];
    EXPECT_EQ(ring.Pop(two, 2), 2u);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);

    const std::vector<int16_t> more = Count(7, 6);
    EXPECT_EQ(ring.Push(more.data(), more.size()), 4u); // 4 queued, room for 4
    EXPECT_EQ(ring.Dropped(), 2u);
    EXPECT_EQ(ring.Available(), 8u);
    EXPECT_EQ(PopAll(ring), Count(3, 8));
    EXPECT_EQ(ring.Pop(two, 2), 0u);
}

TEST(SampleRing, DiscardsWhatIsQueuedFromEitherSide)
{
    SampleRing ring(16);
    const std::vector<int16_t> stale = Count(1, 5);
    ring.Push(stale.data(), stale.size());
    ring.DiscardQueued();
    const std::vector<int16_t> fresh = Count(100, 3);
    ring.Push(fresh.data(), fresh.size());
    EXPECT_EQ(ring.Available(), 3u);
    EXPECT_EQ(PopAll(ring), fresh);

    ring.Push(stale.data(), stale.size());
    ring.DiscardAll();
    EXPECT_EQ(ring.Available(), 0u);
    // The space is free again.
    const std::vector<int16_t> full = Count(0, 16);
    EXPECT_EQ(ring.Push(full.data(), full.size()), 16u);
}

TEST(SampleRing, AConsumerThreadSeesEverySampleItGetsInOrder)
{
    SampleRing ring(256);
    constexpr int TOTAL = 30000;
    std::vector<int16_t> seen;
    seen.reserve(TOTAL);
    std::thread consumer([&] {
        int16_t buffer[64];
        while (seen.empty() || seen.back() != int16_t(TOTAL - 1)) {
            const size_t n = ring.Pop(buffer, 64);
            seen.insert(seen.end(), buffer, buffer + n);
        }
    });
    // The last sample is pushed until it fits, so the consumer always reaches it.
    for (int i = 0; i < TOTAL - 1; i += 50) {
        std::vector<int16_t> block = Count(int16_t(i), size_t(std::min(50, TOTAL - 1 - i)));
        ring.Push(block.data(), block.size());
    }
    const int16_t last = int16_t(TOTAL - 1);
    while (ring.Push(&last, 1) == 0) std::this_thread::yield();
    consumer.join();

    // Dropped samples leave gaps, never reordering or torn values.
    EXPECT_LE(seen.size(), size_t(TOTAL));
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_LT(seen[i - 1], seen[i]) << i;
}

} // namespace
