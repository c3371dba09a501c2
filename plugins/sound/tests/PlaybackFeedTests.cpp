// The audio output's side of the ring: always a full buffer, the pre-roll after the ring
// ran dry, and pausing.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/sound/model/PlaybackFeed.h"
#include "plugins/sound/model/SampleRing.h"

namespace {

constexpr size_t PREROLL = PlaybackFeed::PREROLL_SAMPLES;

class Feed : public ::testing::Test {
protected:
    SampleRing ring{4096};
    PlaybackFeed feed{ring};

    void Queue(size_t a_count, int16_t a_nValue)
    {
        const std::vector<int16_t> samples(a_count, a_nValue);
        ring.Push(samples.data(), samples.size());
    }
    std::vector<int16_t> Take(size_t a_count, bool a_bPaused = false)
    {
        std::vector<int16_t> out(a_count, 77);
        feed.Fill(out.data(), out.size(), a_bPaused);
        return out;
    }
    static std::vector<int16_t> Join(size_t a_nCount, int16_t a_nValue, size_t a_nSilence)
    {
        std::vector<int16_t> v(a_nCount, a_nValue);
        v.insert(v.end(), a_nSilence, 0);
        return v;
    }
};

TEST_F(Feed, WaitsForThePrerollThenPlaysUntilTheRingRunsDry)
{
    Queue(PREROLL - 1, 5);
    EXPECT_EQ(Take(100), Join(0, 5, 100)); // not enough yet: silence, nothing taken
    Queue(1, 5);
    EXPECT_EQ(Take(PREROLL - 24), Join(PREROLL - 24, 5, 0));
    EXPECT_EQ(Take(100), Join(24, 5, 76)); // ran dry: the rest is silence
    Queue(PREROLL / 2, 6);
    EXPECT_EQ(Take(10), Join(0, 6, 10)); // pre-roll again
    Queue(PREROLL / 2, 6);
    EXPECT_EQ(Take(10), Join(10, 6, 0));
}

TEST_F(Feed, APausedOutputPlaysSilenceAndDropsWhatComes)
{
    Queue(2 * PREROLL, 3);
    EXPECT_EQ(Take(8, true), Join(0, 3, 8));
    EXPECT_EQ(ring.Available(), 0u);
    Queue(PREROLL, 4);
    EXPECT_EQ(Take(8), Join(8, 4, 0));
}

} // namespace
