// Register usage statistics: the never-set list and the write counters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Copies the never-set list into a buffer sized for the full list of 30 registers and keeps the n
// bytes that NeverSetList reports as filled.
std::vector<uint8_t> NeverSet(const RegisterStats& a_stats)
{
    uint8_t out[30] = {};
    const int n = a_stats.NeverSetList(out);
    return std::vector<uint8_t>(out, out + n);
}

// The registers expected on the never-set list, in ascending order. A register missing here, such
// as 0x1E, never appears on the list, whether or not it was written.
const std::vector<uint8_t> ALL_THAT_NEED_SETTING = {
    0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11,
    0x12, 0x13, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1F, 0x20, 0x21, 0x23, 0x25};

using RegisterStatsTest = ChipFixture;

TEST_F(RegisterStatsTest, AfterPowerOnResetEveryRegisterThatNeedsSettingIsListed)
{
    // Every register is written first, so the test shows that PowerOnReset clears the written
    // flags, rather than finding them unset already.
    for (uint32_t r = 0; r < STAT_REGISTER_COUNT; ++r) chip->Stats.CountWrite(r);
    chip->PowerOnReset();
    // This keeps the table's length in step with the 30-byte buffer in NeverSet.
    EXPECT_EQ(ALL_THAT_NEED_SETTING.size(), 30u);
    EXPECT_THAT(NeverSet(chip->Stats), ElementsAreArray(ALL_THAT_NEED_SETTING));
}

TEST_F(RegisterStatsTest, CountedWritesLeaveTheListAndCount)
{
    chip->Stats.CountWrite(0x10);
    chip->Stats.CountWrite(0x10);
    chip->Stats.CountWrite(0x01);
    chip->Stats.CountWrite(0x25);
    // 0x1E is still counted and flagged as written, even though the list never shows it.
    chip->Stats.CountWrite(0x1E); // left out of the list anyway
    // 0x26 lies past the 38 counters, registers 0x00 to 0x25, so CountWrite drops it.
    chip->Stats.CountWrite(0x26); // no register: ignored

    std::vector<uint8_t> expected;
    for (uint8_t r : ALL_THAT_NEED_SETTING)
        if (r != 0x10 && r != 0x01 && r != 0x25) expected.push_back(r);
    EXPECT_THAT(NeverSet(chip->Stats), ElementsAreArray(expected));

    const uint32_t* counts = chip->Stats.WriteCounts();
    ASSERT_EQ(chip->Stats.WriteCountCount(), 38u);
    // Two writes to 0x10 count as 2, while the list drops 0x10 only once.
    EXPECT_EQ(counts[0x10], 2u);
    EXPECT_EQ(counts[0x01], 1u);
    EXPECT_EQ(counts[0x1E], 1u);
    EXPECT_EQ(counts[0x11], 0u);
    EXPECT_TRUE(chip->Stats.IsWritten(0x1E));
}

TEST_F(RegisterStatsTest, CountersSurvivePowerOnResetAndClearOnlyOnRequest)
{
    chip->Stats.CountWrite(0x16);
    chip->PowerOnReset();
    chip->Stats.CountWrite(0x16);
    // One write before the reset and one after it add up to 2, because power-on reset keeps the
    // counts.
    EXPECT_EQ(chip->Stats.WriteCounts()[0x16], 2u);
    // Power-on reset cleared any written flag, and 0x17 was not written after it.
    EXPECT_FALSE(chip->Stats.IsWritten(0x17));

    chip->Stats.ResetWriteCounts();
    EXPECT_EQ(chip->Stats.WriteCounts()[0x16], 0u);
    EXPECT_TRUE(chip->Stats.IsWritten(0x16)) << "the flags are the power-on reset's business";
}

TEST_F(RegisterStatsTest, DebuggerWritesAreNotCounted)
{
    // WriteByte is the debugger's path: it stores the byte without CountWrite, so both the count
    // and the list stay untouched.
    chip->WriteByte(0x10, 0x12);
    EXPECT_EQ(chip->Stats.WriteCounts()[0x10], 0u);
    EXPECT_THAT(NeverSet(chip->Stats), ElementsAreArray(ALL_THAT_NEED_SETTING));
}

TEST(RegisterStatsAlone, EveryRegisterWrittenLeavesAnEmptyList)
{
    RegisterStats stats;
    // RegisterStats works without a Chip. One write per register empties the list, and
    // ClearWrittenFlags brings back all 30 entries.
    for (uint32_t r = 0; r < STAT_REGISTER_COUNT; ++r) stats.CountWrite(r);
    EXPECT_THAT(NeverSet(stats), ElementsAre());
    stats.ClearWrittenFlags();
    EXPECT_EQ(NeverSet(stats).size(), 30u);
}

} // namespace
