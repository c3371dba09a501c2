// The timer registers: reload bits split over two registers, the count shown while a
// timer runs, and the tone frequencies that follow the reloads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;

namespace {

using TimerRegisterTest = ChipFixture;

// Each case names a timer's low and high reload registers, its enable bit in TMRCTL and its state,
// so one test body serves both timers.
struct TimerRegs {
    const char* name;
    uint32_t low, high;
    uint8_t enableBit;
    TimerState PeripheralState::*timer;
};

class TimerReload : public ChipFixture, public ::testing::WithParamInterface<TimerRegs> {};

TEST_P(TimerReload, HighLatchWaitsForTheLowByteWhileTheTimerIsOff)
{
    const TimerRegs& t = GetParam();
    TimerState& state = chip->Per.*t.timer;
    // The timer is stopped first, because a stopped timer copies a completed reload into Count.
    Write(REG_TMRCTL, m[REG_TMRCTL] & ~t.enableBit);
    state.Count = 0x155;
    state.Reload = 0x111;

    // The high byte 0x80 gives a latch of 0x80 | 0x3F = 0xBF. The byte itself shows bits 1-0 of
    // Count 0x155, which are 1, in bits 7-6, so it reads 0x40 | 0x3F = 0x7F.
    Write(t.high, 0x80);
    EXPECT_EQ(state.HighLatch, 0xBFu);
    EXPECT_EQ(m[t.high], 0x7F) << "the byte shows the count's low bits";
    EXPECT_EQ(state.Reload, 0x111u) << "unchanged until the low byte is written";

    // The 2 is the latch's bits 7-6. The new Count 0x4A has bits 1-0 equal to 2, so the high byte
    // reads 0x80 | 0x3F = 0xBF.
    Write(t.low, 0x12);
    EXPECT_EQ(state.Reload, 0x4Au) << "0x12 x 4 + 2";
    EXPECT_EQ(state.Count, 0x4Au);
    EXPECT_EQ(m[t.high], 0xBF);
    EXPECT_EQ(m[t.low], 0x12);
}

TEST_P(TimerReload, ARunningTimerKeepsItsCountAndShowsIt)
{
    const TimerRegs& t = GetParam();
    TimerState& state = chip->Per.*t.timer;
    // While the timer runs, the reload becomes 0xFF × 4 + 1, where 1 comes from latch 0x40, giving
    // 0x3FD. Count stays at 0x2D6, and the bytes show it as 0xB5 and 0xBF.
    Write(REG_TMRCTL, m[REG_TMRCTL] | t.enableBit);
    state.Count = 0x2D6;
    Write(t.high, 0x40);
    Write(t.low, 0xFF);
    EXPECT_EQ(state.Reload, 0x3FDu);
    EXPECT_EQ(state.Count, 0x2D6u);
    EXPECT_EQ(m[t.low], 0xB5) << "count >> 2";
    EXPECT_EQ(m[t.high], 0xBF) << "count bits 1-0 in bits 7-6";
}

// The cases are named by their name field, so the tests read as Timer0 and Timer1.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerReload,
    ::testing::Values(TimerRegs{"Timer0", REG_TMR0L, REG_TMR0H, 0x01, &PeripheralState::Timer0},
                      TimerRegs{"Timer1", REG_TMR1, REG_TMR2, 0x02, &PeripheralState::Timer1}),
    [](const ::testing::TestParamInfo<TimerRegs>& info) { return std::string(info.param.name); });

// With SYSTEM 0x75: FRc = 4,000,000, FSub = 31,250.
TEST_F(TimerRegisterTest, ToneFrequenciesFollowTheReloads)
{
    Write(REG_TMRCLK, 0x01); // timer 0 from FRc, timer 1 counts timer 0 overflows
    Write(REG_TMR0H, 0x00);
    // The log is cleared so that only the SetFrequency from the low-byte write is checked.
    devices.log.Clear();
    Write(REG_TMR0L, 0x80); // reload 0x200
    EXPECT_THAT(devices.log.Of("Tone"), ElementsAre(Call("Tone0.SetFrequency", {3906})))
        << "4,000,000 / 512 / 2";

    Write(REG_TMR2, 0x00);
    devices.log.Clear();
    // A timer divides by 0x400 minus its reload: 0x200 leaves 512 and 0x300 leaves 256, so
    // 4,000,000 / 512 / 256 gives 30 after truncation.
    Write(REG_TMR1, 0xC0); // reload 0x300
    EXPECT_THAT(devices.log.Of("Tone"), ElementsAre(Call("Tone1.SetFrequency", {30})))
        << "chained, not halved: 4,000,000 / 512 / 256";

    // 0x09 takes timer 1 from 4,000,000 / 32 = 125,000, and 125,000 / 256 / 2 truncates to 244.
    Write(REG_TMRCLK, 0x09); // timer 1 from FRc / 32
    devices.log.Clear();
    Write(REG_TMR1, 0xC0);
    EXPECT_THAT(devices.log.Of("Tone"), ElementsAre(Call("Tone1.SetFrequency", {244})))
        << "125,000 / 256 / 2";
}

} // namespace
