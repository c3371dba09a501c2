// The clock tree: rates from SYSTEM, DIVIDER, TMRCLK, LCD_COM, LcdFrame and WDT; which
// clocks run; the CPU clock check; and what the sound and LCD devices hear about it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;

namespace {

// Shared by tests that need the sub clock on a crystal; ExternalOscillatorKind is set before
// SYSTEM is written so the write's rate and enable update sees the crystal.
class ClockTreeTest : public ChipFixture {
protected:
    // SYSTEM 0x06: RC on, external oscillator on; with a crystal fitted FSub = 32,768
    // and FRc = 8,000,000.
    void UseCrystalSubClock()
    {
        chip->Per.ExternalOscillatorKind = EXOSC_XTAL;
        Write(REG_SYSTEM, 0x06);
    }
};

// SYSTEM 0x74 runs the CPU from the RC clock divided by 4: FRc 4,000,000 gives FHigh and FCpu
// 1,000,000, and 1,000,000 / 100 = 10,000 cycles per 10 ms.
TEST_F(ClockTreeTest, System74RunsTheCpuFromTheDividedRcClock)
{
    Write(REG_SYSTEM, 0x74);
    const PeripheralState& p = chip->Per;
    EXPECT_EQ(p.FHigh, 1000000u);
    EXPECT_EQ(p.FCpu, 1000000u);
    EXPECT_EQ(p.FRc, 4000000u);
    EXPECT_EQ(p.FSub, 31250u);
    EXPECT_EQ(p.CyclesPer10ms, 10000u);
    EXPECT_EQ(p.CyclesPerLcdRefresh, 66666u);
    EXPECT_TRUE(p.CpuClockOn);
    // Of filters the log by prefix; the sound device hears the new CPU clock exactly once.
    EXPECT_THAT(devices.log.Of("Sound.SetCpuClock"), ElementsAre(Call("Sound.SetCpuClock", {1000000})));
}

TEST_F(ClockTreeTest, System82WithACrystalRunsTheCpuAt32768Hz)
{
    chip->Per.ExternalOscillatorKind = EXOSC_XTAL;
    // Set here so the refresh count can be worked: 32,768 / 15 = 2,184.5 truncates to 2184, as
    // 32,768 / 100 = 327.68 truncates to 327.
    chip->Per.LcdUpdateFreq = 15;
    Write(REG_SYSTEM, 0x82);
    const PeripheralState& p = chip->Per;
    EXPECT_EQ(p.FCpu, 32768u);
    EXPECT_EQ(p.FSub, 32768u);
    EXPECT_EQ(p.CyclesPer10ms, 327u);
    EXPECT_EQ(p.CyclesPerLcdRefresh, 2184u);
    EXPECT_TRUE(p.CrystalRunning);
    EXPECT_FALSE(p.RcRunning);
    EXPECT_TRUE(p.CpuClockOn);
    // Only the crystal bit remains in ClockStatus, since the RC clock is stopped.
    EXPECT_EQ(p.ClockStatus, CLOCK_STATUS_CRYSTAL);
}

// A SYSTEM value and oscillator kind with which no clock can drive the CPU.
struct ClockOffCase {
    uint8_t system;
    uint32_t exosc;
};

class CpuClockOff : public ChipFixture, public ::testing::WithParamInterface<ClockOffCase> {};

TEST_P(CpuClockOff, ThrowsClockSourceOffAndWriteByteReportsIt)
{
    chip->Per.ExternalOscillatorKind = GetParam().exosc;
    // The byte is stored directly and WriteRegister called alone, so the exception reaches the
    // test instead of becoming an error report.
    m[REG_SYSTEM] = GetParam().system;
    try {
        chip->WriteRegister(REG_SYSTEM);
        FAIL() << "no exception";
    } catch (const BaseCpuException& e) {
        EXPECT_EQ(e.code, CLOCK_SOURCE_OFF);
    }
    // CpuClockOn is already false when the exception arrives.
    EXPECT_FALSE(chip->Per.CpuClockOn);

    // The lambda below captures nothing, so this record is reached through the ctx argument that
    // Errors.context supplies.
    struct Seen {
        int calls = 0;
        int32_t type = -1, code = -1;
    } seen;
    chip->Errors.context = &seen;
    chip->Errors.callback = [](int32_t type, const void* e, void* ctx) {
        Seen& s = *static_cast<Seen*>(ctx);
        ++s.calls;
        s.type = type;
        if (type == ERROR_TYPE_BASE) s.code = static_cast<const BaseCpuException*>(e)->code;
    };
    // Through WriteByte the same failure comes back as a false return and one ERROR_TYPE_BASE
    // report carrying CLOCK_SOURCE_OFF.
    EXPECT_FALSE(chip->WriteByte(REG_SYSTEM, GetParam().system));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.type, ERROR_TYPE_BASE);
    EXPECT_EQ(seen.code, CLOCK_SOURCE_OFF);
    EXPECT_EQ(m[REG_SYSTEM], GetParam().system) << "the byte stays stored";
}

// Covers no external oscillator, kind 1 and the crystal across SYSTEM 0x00, 0x02, 0x80, 0x82 and
// 0x84; System82 shows 0x82 does run the CPU when a crystal is fitted.
INSTANTIATE_TEST_SUITE_P(ClockTree, CpuClockOff,
                         ::testing::Values(ClockOffCase{0x80, EXOSC_NONE}, ClockOffCase{0x80, 1},
                                           ClockOffCase{0x82, 1}, ClockOffCase{0x84, EXOSC_XTAL},
                                           ClockOffCase{0x00, EXOSC_XTAL},
                                           ClockOffCase{0x02, EXOSC_XTAL}));

TEST_F(ClockTreeTest, ClockSourceOffFromTmrctlOrTmrclkSkipsTheirReadAsOneBits)
{
    Write(REG_TMRCTL, 0x01);
    Write(REG_TMRCLK, 0x01);
    // TMRCTL 0x01 reads 0x6D and TMRCLK 0x01 reads 0xF1, so their read-as-one masks are 0x6C and
    // 0xF0.
    EXPECT_EQ(m[REG_TMRCTL], 0x6D);
    EXPECT_EQ(m[REG_TMRCLK], 0xF1);

    m[REG_SYSTEM] = 0x00; // stored without its effect: the CPU clock is off
    m[REG_TMRCTL] = 0x01;
    // With SYSTEM 0x00 stored, the clock update throws before SetReadAsOne, so the byte stays 0x01
    // instead of 0x6D.
    EXPECT_THROW(chip->CommitWrite(REG_TMRCTL), BaseCpuException);
    EXPECT_EQ(m[REG_TMRCTL], 0x01);
    m[REG_TMRCLK] = 0x01;
    EXPECT_THROW(chip->CommitWrite(REG_TMRCLK), BaseCpuException);
    EXPECT_EQ(m[REG_TMRCLK], 0x01);
}

// rate is a member pointer, so one test body checks whichever PeripheralState field the row names.
struct RateCase {
    uint32_t reg;
    uint8_t value;
    uint32_t PeripheralState::*rate;
    uint32_t expected;
};

class ClockRate : public ClockTreeTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ClockRate, FollowsItsRegister)
{
    UseCrystalSubClock();
    const RateCase& c = GetParam();
    Write(c.reg, c.value);
    EXPECT_EQ(chip->Per.*c.rate, c.expected);
}

// TMRCLK bits 1-0 pick timer 0's source (FSub, FRc, FRc / 32, FRc / 4) and bits 3-2 timer 1's,
// where 1 means counting timer 0 overflows, the case Timer1Tone does not halve.
INSTANTIATE_TEST_SUITE_P(
    ClockTree, ClockRate,
    ::testing::Values(
        // Base timer from the 32,768 Hz sub clock.
        RateCase{REG_DIVIDER, 0x00, &PeripheralState::BaseTimerRate, 8192},
        RateCase{REG_DIVIDER, 0x01, &PeripheralState::BaseTimerRate, 16384},
        RateCase{REG_DIVIDER, 0x02, &PeripheralState::BaseTimerRate, 512},
        RateCase{REG_DIVIDER, 0x03, &PeripheralState::BaseTimerRate, 1024},
        RateCase{REG_DIVIDER, 0x23, &PeripheralState::BaseTimerRate, 256},
        // Timer 0 and timer 1 sources (FRc = 8,000,000).
        RateCase{REG_TMRCLK, 0x00, &PeripheralState::Timer0Rate, 32768},
        RateCase{REG_TMRCLK, 0x01, &PeripheralState::Timer0Rate, 8000000},
        RateCase{REG_TMRCLK, 0x02, &PeripheralState::Timer0Rate, 250000},
        RateCase{REG_TMRCLK, 0x03, &PeripheralState::Timer0Rate, 2000000},
        RateCase{REG_TMRCLK, 0x00, &PeripheralState::Timer1Rate, 1},
        RateCase{REG_TMRCLK, 0x04, &PeripheralState::Timer1Rate, 1024},
        RateCase{REG_TMRCLK, 0x08, &PeripheralState::Timer1Rate, 250000},
        RateCase{REG_TMRCLK, 0x0C, &PeripheralState::Timer1Rate, 2000000},
        // Watchdog select: the event it counts.
        RateCase{REG_WDT, 0x00, &PeripheralState::WatchdogSelect, 0},
        RateCase{REG_WDT, 0x01, &PeripheralState::WatchdogSelect, 0},
        RateCase{REG_WDT, 0x02, &PeripheralState::WatchdogSelect, 2},
        RateCase{REG_WDT, 0x03, &PeripheralState::WatchdogSelect, 6}));

TEST_F(ClockTreeTest, LcdFrameRateDividesTheSubClockByCommonsAndFrameDivider)
{
    UseCrystalSubClock();
    Write(REG_LCD_COM, 0x0F); // 16 commons
    Write(REG_LCD_FRAME, 0x03);
    EXPECT_EQ(chip->Per.LcdFrameRate, 16u) << "32768 / 16 / 4 / 32";
    Write(REG_LCD_FRAME, 0xF0); // only bits 3-0 divide
    // Bits 3-0 are 0, a divider of one: 32,768 / 16 / 1 / 32 = 64, four times the rate for 0x03.
    EXPECT_EQ(chip->Per.LcdFrameRate, 64u);
}

struct ToneSourceCase {
    uint8_t divider;
    const char* sourceCall;
};

class ToneSource : public ChipFixture, public ::testing::WithParamInterface<ToneSourceCase> {};

// Both timers are set up so a DIVIDER write can be seen to reach timer 0's tone and timer 1's
// chained tone.
TEST_P(ToneSource, DividerWriteTellsTheSoundDeviceInOrder)
{
    // SYSTEM 0x75: FSub = 31,250; timer 0 from FSub with reload 0x200, timer 1 chained
    // with reload 0x3FF.
    Write(REG_TMRCLK, 0x00);
    Write(REG_TMR0H, 0x00);
    // TMR0H 0x00 latches 0x3F, whose bits 7-6 add 0, so TMR0L 0x80 gives reload 0x80 << 2 = 0x200.
    Write(REG_TMR0L, 0x80);
    Write(REG_TMR2, 0xC0);
    // TMR2 0xC0 latches 0xFF, adding 3, so TMR1 0xFF gives reload 0x3FC + 3 = 0x3FF; chained,
    // timer 1 divides by 1024 - 0x3FF = 1, and 61 = 31,250 / 512.
    Write(REG_TMR1, 0xFF);
    devices.log.Clear();
    Write(REG_DIVIDER, GetParam().divider);
    EXPECT_THAT(Calls(), ElementsAre("Sound.SetCpuClock(1000000)", GetParam().sourceCall,
                                     "Tone1.SetFrequency(61)"));
    // DIVIDER bits 7-6 read as one.
    EXPECT_EQ(m[REG_DIVIDER], GetParam().divider | 0xC0);
}

// DIVIDER 0x04 gives 31,250 / 512 / 2 = 30 on Tone0; with 0x08 or 0x0C, Tone0 gets no frequency
// and Dac2 is set to level 255 or 0 instead.
INSTANTIATE_TEST_SUITE_P(ClockTree, ToneSource,
                         ::testing::Values(ToneSourceCase{0x00, "Tone0.SetFrequency(1953)"},
                                           ToneSourceCase{0x04, "Tone0.SetFrequency(30)"},
                                           ToneSourceCase{0x08, "Dac2.SetLevel(255,0)"},
                                           ToneSourceCase{0x0C, "Dac2.SetLevel(0,0)"}));

TEST_F(ClockTreeTest, SystemWriteShowsTheDevicesRatesThenEnablesThenRouting)
{
    Write(REG_DIVIDER, 0x00);
    Write(REG_TMRCLK, 0x00);
    Write(REG_TMR0H, 0x00);
    Write(REG_TMR0L, 0x80);
    Write(REG_TMR2, 0xC0);
    Write(REG_TMR1, 0xFF);
    devices.log.Clear();
    // A SYSTEM write reports in three stages: CPU clock and tone frequencies, then the display
    // state, then the sound enables, sub before main.
    Write(REG_SYSTEM, 0x74);
    EXPECT_THAT(Calls(), ElementsAre("Sound.SetCpuClock(1000000)", "Tone0.SetFrequency(1953)",
                                     "Tone1.SetFrequency(61)", "Lcd.SetDisplayOn(0)",
                                     "Sound.EnableSub(0)", "Sound.EnableMain(0)"));
}

// Register bytes and state set directly before a lone UpdateClockEnables call, with the clocks,
// enables and ClockStatus bits it must give.
struct EnableCase {
    const char* name;
    uint8_t system;
    uint32_t exosc;
    uint8_t tmrctl, tmrclk, wdt;
    bool halted;
    bool crystal, rc, sub, timer0, timer1, watchdog;
    uint32_t clockStatus;
};

class ClockEnables : public ChipFixture, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ClockEnables, FollowOscillatorsHaltAndSources)
{
    const EnableCase& c = GetParam();
    PeripheralState& p = chip->Per;
    p.ExternalOscillatorKind = c.exosc;
    p.Halted = c.halted;
    p.ClockStatus = 0xF0; // bits beyond the three are kept
    m[REG_SYSTEM] = c.system;
    m[REG_TMRCTL] = c.tmrctl;
    m[REG_TMRCLK] = c.tmrclk;
    m[REG_WDT] = c.wdt;
    chip->UpdateClockEnables();
    EXPECT_EQ(p.CrystalRunning, c.crystal);
    EXPECT_EQ(p.RcRunning, c.rc);
    EXPECT_EQ(p.SubClockOn, c.sub);
    // The LCD interrupt follows the sub clock in every row.
    EXPECT_EQ(p.LcdInterruptOn, c.sub);
    EXPECT_EQ(p.Timer0On, c.timer0);
    EXPECT_EQ(p.Timer1On, c.timer1);
    EXPECT_EQ(p.WatchdogOn, c.watchdog);
    EXPECT_EQ(p.ClockStatus, 0xF0 | c.clockStatus);
    EXPECT_TRUE(p.CpuClockOn);
    // The display is reported on only when TMRCTL bit 4 is set and the sub clock runs, with one
    // call per update.
    const bool displayOn = (c.tmrctl & 0x10) && c.sub;
    EXPECT_THAT(devices.log.Of("Lcd."), ElementsAre(Call("Lcd.SetDisplayOn", {displayOn})));
}

// NoCrystalFitted asks for the crystal with none fitted, so the sub clock and all on it stay off
// while RC runs; CrystalHalted keeps the crystal side going while RcHalted stops every enable
// checked.
INSTANTIATE_TEST_SUITE_P(
    ClockTree, ClockEnables,
    ::testing::Values(
        // name          SYSTEM exosc TMRCTL TMRCLK WDT halted  xtal  rc     sub    t0     t1     wd     status
        EnableCase{"RcSubClock", 0x04, 0, 0x13, 0x00, 0x01, false, false, true, true, true, true, true, 4},
        EnableCase{"RcHalted", 0x04, 0, 0x13, 0x00, 0x01, true, false, false, false, false, false, false, 1},
        EnableCase{"CrystalHalted", 0x06, 2, 0x13, 0x00, 0x01, true, true, false, true, true, true, true, 3},
        EnableCase{"NoCrystalFitted", 0x06, 0, 0x13, 0x00, 0x01, false, false, true, false, false, false, false, 4},
        EnableCase{"Timer1FromRc", 0x04, 0, 0x02, 0x09, 0x03, false, false, true, true, false, true, true, 4},
        EnableCase{"Timer1FromSubClock", 0x06, 2, 0x02, 0x05, 0x00, false, true, true, true, false, true, false, 6},
        EnableCase{"WatchdogOnTimer0", 0x04, 0, 0x01, 0x01, 0x02, false, false, true, true, true, false, true, 4},
        EnableCase{"WatchdogOnTimer0Off", 0x04, 0, 0x00, 0x01, 0x02, false, false, true, true, false, false, false, 4}),
    [](const ::testing::TestParamInfo<EnableCase>& info) { return std::string(info.param.name); });

TEST_F(ClockTreeTest, HaltStopsTheRcClockAndWhatRunsOnIt)
{
    Write(REG_TMRCTL, 0x11); // LCD and timer 0 on
    EXPECT_TRUE(chip->Per.SubClockOn);
    devices.log.Clear();
    // The HALT effect ignores the value, so storing 0x00 still sets Halted.
    Write(REG_HALT, 0x00);
    const PeripheralState& p = chip->Per;
    EXPECT_TRUE(p.Halted);
    EXPECT_FALSE(p.RcRunning);
    EXPECT_FALSE(p.SubClockOn);
    EXPECT_FALSE(p.Timer0On);
    EXPECT_TRUE(p.CpuClockOn) << "SYSTEM still selects the RC clock";
    EXPECT_EQ(p.ClockStatus, CLOCK_STATUS_HALTED);
    // The LCD hears the display go off once, since the sub clock stopped with the RC clock.
    EXPECT_THAT(devices.log.Of("Lcd."), ElementsAre("Lcd.SetDisplayOn(0)"));
}

} // namespace
