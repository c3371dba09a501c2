// The host's do-nothing sound objects: they answer only their own identity and the root,
// and every flag they return is false.
#include <gtest/gtest.h>

#include "chip/SoundDefaults.h"

namespace {

TEST(SoundDefaults, TimerAnswersItsOwnIdAndTheRootOnly)
{
    ISimIOSoundTimer* timer = DefaultSoundTimer();
    // out starts out pointing at itself, so the test can see QueryInterface store into it.
    void* out = &out;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(timer, QueryInterface, SimIOMakeId(0x2000, 1, 0), &out)));
    EXPECT_EQ(out, timer);
    out = &out;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(timer, QueryInterface, SimIOMakeId(0, 0, 0), &out)));
    EXPECT_EQ(out, timer);
    // The channel's id is refused and out is set to null, so a failed query always clears the
    // pointer.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timer, QueryInterface, SimIOMakeId(0x2001, 1, 0), &out)));
    EXPECT_EQ(out, nullptr);
    // An id differing only in its last argument is refused as well, so the id must match exactly.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timer, QueryInterface, SimIOMakeId(0x2000, 1, 1), &out)));
    // The status-returning members all answer false; the void members that follow are only called,
    // with nothing to check.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timer, Enable, 1)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timer, Reserved6, 1)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timer, Reserved7, 1)));
    SIMIO_CALL(timer, EnableOutput, 1);
    SIMIO_CALL(timer, SetFrequency, 440);
    SIMIO_CALL(timer, SetLevel, 16);
    SIMIO_CALL(timer, Reserved5, 0);
}

TEST(SoundDefaults, ChannelAnswersItsOwnIdAndTheRootOnly)
{
    ISimIOSoundChannel* channel = DefaultSoundChannel();
    // The channel accepts its own id and the root id; the timer's id is refused, and out is
    // cleared.
    void* out = nullptr;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(channel, QueryInterface, SimIOMakeId(0x2001, 1, 0), &out)));
    EXPECT_EQ(out, channel);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(channel, QueryInterface, SimIOMakeId(0, 0, 0), &out)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(channel, QueryInterface, SimIOMakeId(0x2000, 1, 0), &out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(channel, Reserved4, 1)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(channel, Reserved5, 1)));
    SIMIO_CALL(channel, Enable, 1);
    // A negative level is accepted without any reply to check.
    SIMIO_CALL(channel, SetLevel, -28, 0);
    SIMIO_CALL(channel, Reserved3, 0);
}

} // namespace
