// Peripheral clocking: fractional clock dividers, the two timers, LCD frame, watchdog,
// the output latches, port edges in and out of HALT, and the watchdog reset. The sources
// are set up directly in PeripheralState so that each test shows one mechanism.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "chip/tests/ChipFixture.h"
#include "cpu/PeripheralClock.h"

using ::testing::ElementsAre;

namespace {

// Base fixture for the clock tests; each parameterised suite below derives from it so that its
// SetUp runs first.
class PeripheralClockTest : public ChipFixture {
protected:
    PeripheralState& p = chip->Per;

    void SetUp() override
    {
        ChipFixture::SetUp();
        // All sources start off and all phases and cycle counters at zero, so each test switches
        // on only what it shows and the fractional arithmetic starts from no remainder.
        p.SubClockOn = p.Timer0On = p.Timer1On = p.LcdInterruptOn = p.WatchdogOn = false;
        p.BasePhase = p.LcdPhase = p.Timer0.Phase = p.Timer1.Phase = 0;
        p.TotalCycles = p.SliceCycles = 0;
        p.LcdCycles = 0;
        // Both start at 0x88 so the expectations below read as 0x88 ORed with the request bits
        // this test added.
        m[REG_IER] = 0x88;
        m[REG_ISR] = 0x88;
    }

    // Timer t overflows at its every tick: count and reload 0x3FF.
    static void OverflowEveryTick(TimerState& t)
    {
        // With reload 0x3FF, one tick takes 0x3FF to 0x400, an overflow, and the reload leaves
        // (0x3FF + 0x400) AND 0x3FF = 0x3FF, so the next tick overflows again.
        t.Count = 0x3FF;
        t.Reload = 0x3FF;
    }

    // Advances by 1,000,000 cycles in uneven steps and counts the advances with event.
    int CountEventsInAMillionCycles(uint8_t event)
    {
        int events = 0;
        uint32_t spent = 0;
        // Steps run 2, 3, 4, 5, 6, 7, 2, ... so phases carry across uneven advances; the last step
        // is clipped so exactly 1,000,000 cycles pass.
        for (uint32_t n = 2; spent < 1000000; n = n == 7 ? 2 : n + 1) {
            const uint32_t step = std::min(n, 1000000 - spent);
            AdvancePeripherals(*chip, step);
            spent += step;
            // Counts advances, not periods, so the totals below also require at most one event per
            // source per advance.
            if (p.SourceEvents & event) ++events;
        }
        return events;
    }
};

TEST_F(PeripheralClockTest, Timer0OverflowReloadsAndShowsTheCount)
{
    p.FCpu = 32768;
    p.Timer0On = true;
    p.Timer0Rate = 32768;
    p.Timer0.Count = 0x3FE;
    p.Timer0.Reload = 0x100;
    // At FCpu equal to the timer rate each cycle is one tick: 0x3FE + 3 = 0x401 passes 0x3FF and
    // reloads.
    AdvancePeripherals(*chip, 3);
    EXPECT_EQ(p.Timer0.Count, 0x101u) << "(0x100 + 0x401) AND 0x3FF";
    EXPECT_EQ(m[REG_ISR], 0x88 | IRQ_TIMER0);
    EXPECT_EQ(p.IrqLatch, IRQ_TIMER0);
    EXPECT_EQ(p.SourceEvents, EVENT_TIMER0);
    // TMR0L is the count without its two low bits here and below: 0x101 gives 0x40, 244 gives 61.
    EXPECT_EQ(m[REG_TMR0L], 0x40);
    EXPECT_EQ(m[REG_TMR0H], 0x7F);
}

TEST_F(PeripheralClockTest, TimerFasterThanTheCpuCountsManyTicksAndKeepsTheRemainder)
{
    p.FCpu = 32768;
    p.Timer0On = true;
    p.Timer0Rate = 8000000;
    p.Timer0.Count = 0;
    p.Timer0.Reload = 0;
    // One cycle adds 8,000,000 to the phase; 244 ticks of 32,768 use 7,995,392 and 4,608 stay in
    // Phase.
    AdvancePeripherals(*chip, 1);
    EXPECT_EQ(p.Timer0.Count, 244u);
    EXPECT_EQ(p.Timer0.Phase, 8000000u - 244 * 32768);
    EXPECT_EQ(p.SourceEvents, 0);
    EXPECT_EQ(m[REG_TMR0L], 61);
    EXPECT_EQ(m[REG_TMR0H], 0x3F);

    AdvancePeripherals(*chip, 5); // 4608 + 40,000,000 = 1220 ticks + 27,648
    // The 27,648 is what 1220 ticks of 32,768 (39,976,960) leave of 40,004,608.
    EXPECT_EQ(p.Timer0.Phase, 27648u);
    // 1464 passes 0x400 once; with reload 0 the count is 1464 AND 0x3FF = 440.
    EXPECT_EQ(p.Timer0.Count, (244u + 1220u) & 0x3FF) << "tested for overflow once";
    EXPECT_EQ(p.SourceEvents, EVENT_TIMER0);
}

TEST_F(PeripheralClockTest, TimerRaisesItsRateInOverflowsPerSecondWithoutDrift)
{
    p.FCpu = 1000000;
    p.Timer0On = true;
    p.Timer0Rate = 1000;
    OverflowEveryTick(p.Timer0);
    EXPECT_EQ(CountEventsInAMillionCycles(EVENT_TIMER0), 1000);
    // 1,000,000 cycles at rate 1000 give exactly 1000 periods of FCpu, so no remainder is left.
    EXPECT_EQ(p.Timer0.Phase, 0u);
}

TEST_F(PeripheralClockTest, ChainedTimer1CountsOneTickPerAdvanceWithATimer0Overflow)
{
    p.FCpu = 1000;
    p.Timer0On = p.Timer1On = true;
    p.Timer0Rate = 1000;
    p.Timer1Rate = 1; // counts timer 0 overflows
    OverflowEveryTick(p.Timer0);
    p.Timer1.Count = 0x3FD;
    p.Timer1.Reload = 0x200;

    AdvancePeripherals(*chip, 7); // seven timer 0 ticks, one overflow
    // Timer 1 moves one tick per advance that had any timer 0 overflow, however many: 0x3FD to
    // 0x3FE.
    EXPECT_EQ(p.Timer1.Count, 0x3FEu);
    // Phase stays 0 although seven cycles passed, so a chained timer 1 does not accumulate time.
    EXPECT_EQ(p.Timer1.Phase, 0u);

    p.Timer0.Count = 0; // no overflow in this advance
    AdvancePeripherals(*chip, 3);
    EXPECT_EQ(p.Timer1.Count, 0x3FEu);

    OverflowEveryTick(p.Timer0);
    AdvancePeripherals(*chip, 1);
    // Two more overflowing advances take 0x3FE to 0x3FF and then to 0x400, which overflows timer 1
    // and reloads 0x200.
    AdvancePeripherals(*chip, 1);
    EXPECT_EQ(p.Timer1.Count, 0x200u) << "(0x200 + 0x400) AND 0x3FF";
    EXPECT_EQ(p.SourceEvents, EVENT_TIMER0 | EVENT_TIMER1);
    EXPECT_EQ(m[REG_ISR], 0x88 | IRQ_TIMER0 | IRQ_TIMER1);
    EXPECT_EQ(m[REG_TMR1], 0x80);
    EXPECT_EQ(m[REG_TMR2], 0x3F);
}

TEST_F(PeripheralClockTest, Timer1WithItsOwnRateCountsTime)
{
    p.FCpu = 1000;
    p.Timer1On = true;
    p.Timer1Rate = 500;
    p.Timer1.Count = 0x101;
    AdvancePeripherals(*chip, 7); // 3,500 -> 3 ticks, 500 left
    EXPECT_EQ(p.Timer1.Count, 0x104u);
    EXPECT_EQ(p.Timer1.Phase, 500u);
    // 0x104 without its two low bits is 0x41.
    EXPECT_EQ(m[REG_TMR1], 0x41);
    EXPECT_EQ(m[REG_TMR2], 0x3F);
}

TEST_F(PeripheralClockTest, BaseTimerRaises2048EventsInAMillionCyclesAt1MHz)
{
    p.FCpu = 1000000;
    p.SubClockOn = true;
    p.BaseTimerRate = 2048;
    // 2048 events a second at 1 MHz over one second of cycles; this source runs only with
    // SubClockOn.
    EXPECT_EQ(CountEventsInAMillionCycles(EVENT_BASE_TIMER), 2048);
    // 2048 events use all of the 2048 x 1,000,000 phase added, so nothing remains.
    EXPECT_EQ(p.BasePhase, 0u);
    EXPECT_EQ(m[REG_ISR], 0x88 | IRQ_BASE_TIMER);
}

TEST_F(PeripheralClockTest, LcdFrameRaisesItsRatePerSecond)
{
    p.FCpu = 1000000;
    p.LcdInterruptOn = true;
    p.LcdFrameRate = 61;
    // Enabled by LcdInterruptOn rather than SubClockOn; 61 frames in one second of cycles.
    EXPECT_EQ(CountEventsInAMillionCycles(EVENT_LCD_FRAME), 61);
    EXPECT_EQ(m[REG_ISR], 0x88 | IRQ_LCD_FRAME);
}

TEST_F(PeripheralClockTest, SingleEventSourcesRaiseAtMostOneEventPerAdvance)
{
    p.FCpu = 1000;
    p.SubClockOn = true;
    p.BaseTimerRate = 1000;
    // Five cycles are five periods of the base timer, yet only the one event flag is set.
    AdvancePeripherals(*chip, 5);
    EXPECT_EQ(p.SourceEvents, EVENT_BASE_TIMER);
    EXPECT_EQ(p.BasePhase, 0u) << "the modulo keeps only the fraction";
}

TEST_F(PeripheralClockTest, DisabledSourcesChangeNothingButTheCountersAndTheSoundDevice)
{
    p.FCpu = 1000;
    p.BaseTimerRate = p.Timer0Rate = p.Timer1Rate = p.LcdFrameRate = 1000;
    OverflowEveryTick(p.Timer0);
    OverflowEveryTick(p.Timer1);
    p.WatchdogCount = 3;
    m[REG_TMR0L] = 0x12;
    m[REG_WDT] = 0xC1;
    // Every rate is set and both timers would overflow at each tick, but with every On flag false
    // only the cycle counters and the sound device move.
    AdvancePeripherals(*chip, 3);
    AdvancePeripherals(*chip, 7);
    EXPECT_EQ(p.SourceEvents, 0);
    EXPECT_EQ(p.IrqLatch, 0);
    EXPECT_EQ(m[REG_ISR], 0x88);
    EXPECT_EQ(p.BasePhase + p.LcdPhase + p.Timer0.Phase + p.Timer1.Phase, 0u);
    EXPECT_EQ(p.Timer0.Count, 0x3FFu);
    EXPECT_EQ(m[REG_TMR0L], 0x12);
    EXPECT_EQ(m[REG_WDT], 0xC1);
    // Both advances add up: 3 + 7 = 10 in each counter.
    EXPECT_EQ(p.TotalCycles, 10u);
    EXPECT_EQ(p.SliceCycles, 10u);
    EXPECT_EQ(p.LcdCycles, 10);
    // The sound device is told each advance's own cycle count.
    EXPECT_THAT(Calls(), ElementsAre("Sound.AdvanceCycles(3)", "Sound.AdvanceCycles(7)"));
}

TEST_F(PeripheralClockTest, IrqLatchHoldsOnlyTheCurrentAdvanceWhileIsrKeepsTheRequest)
{
    p.FCpu = 1000;
    p.SubClockOn = true;
    p.BaseTimerRate = 500;
    // Two cycles at rate 500 make 1000 phase units, one period of FCpu 1000.
    AdvancePeripherals(*chip, 2);
    EXPECT_EQ(p.IrqLatch, IRQ_BASE_TIMER);
    // One cycle adds only 500, so no event; IrqLatch is cleared while the ISR bit from the
    // previous advance stays.
    AdvancePeripherals(*chip, 1);
    EXPECT_EQ(p.IrqLatch, 0);
    EXPECT_EQ(p.SourceEvents, 0);
    EXPECT_EQ(m[REG_ISR], 0x88 | IRQ_BASE_TIMER);
}

// ---- watchdog -----------------------------------------------------------------------------

struct WatchdogCase {
    const char* name;
    // Written to WatchdogSelect; the instantiation uses 0, 2 and 6.
    uint32_t select;
};

class WatchdogSource : public PeripheralClockTest, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(WatchdogSource, FourthEventOfTheSelectedSourceTimesOut)
{
    p.FCpu = 1000;
    p.WatchdogOn = true;
    p.WatchdogSelect = GetParam().select;
    p.WatchdogCount = 0;
    // Every source raises an event at every advance; only the selected one counts.
    p.SubClockOn = p.LcdInterruptOn = true;
    p.BaseTimerRate = p.LcdFrameRate = 1000;
    // Only the timer 1 overflow source needs the timers on; timer 0 overflows at each tick and
    // chained timer 1 counts one tick per such advance, so with 0x3FF it overflows each advance
    // too.
    if (GetParam().select == 2) {
        p.Timer0On = p.Timer1On = true;
        p.Timer0Rate = 1000;
        p.Timer1Rate = 1;
        OverflowEveryTick(p.Timer0);
        OverflowEveryTick(p.Timer1);
    }
    m[REG_WDT] = 0xC2;
    // Three events leave the count at 3 with no time-out and REG_WDT untouched.
    for (int i = 0; i < 3; ++i) {
        AdvancePeripherals(*chip, 1);
        EXPECT_FALSE(p.SourceEvents & EVENT_WATCHDOG);
    }
    EXPECT_EQ(p.WatchdogCount, 3u);
    EXPECT_EQ(m[REG_WDT], 0xC2);
    // The fourth event times out, clears the count and sets bit 0x10 of REG_WDT (0xC2 to 0xD2).
    AdvancePeripherals(*chip, 1);
    EXPECT_TRUE(p.SourceEvents & EVENT_WATCHDOG);
    EXPECT_EQ(p.WatchdogCount, 0u);
    EXPECT_EQ(m[REG_WDT], 0xD2) << "the time-out flag";
    EXPECT_EQ(m[REG_ISR] & 0x20, 0) << "a time-out is no interrupt request";
}

INSTANTIATE_TEST_SUITE_P(
    Watchdog, WatchdogSource,
    ::testing::Values(WatchdogCase{"BaseTimer", 0}, WatchdogCase{"Timer1Overflows", 2},
                      WatchdogCase{"LcdFrame", 6}),
    [](const ::testing::TestParamInfo<WatchdogCase>& info) { return std::string(info.param.name); });

TEST_F(PeripheralClockTest, WatchdogResetRestoresRegistersButHaltAndLeavesTheRest)
{
    // Every register is zeroed first, so each one the reset restores shows as a change.
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) m[r] = 0x00;
    m[REG_HALT] = 0x5A;
    m[RESET_VECTOR] = 0x34;
    // Little-endian vector: low byte 0x34, high byte 0x92, hence PC 0x9234 below.
    m[RESET_VECTOR + 1] = 0x92;
    m[0x4000] = 0x77; // the bank window is not refreshed
    m[RAM_BASE] = 0x66;
    p.Halted = true;
    p.StickyWatchdog = true;
    p.FCpu = 32768;
    p.TotalCycles = 1234;
    chip->Cpu.A = 1;
    chip->Cpu.X = 2;
    chip->Cpu.SP = 3;
    chip->Cpu.PC = 0x8000;

    WatchdogReset(*chip);

    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) {
        // REG_HALT and REG_WDT are checked apart: the first keeps its value, the second gets the
        // time-out flag.
        if (r == REG_HALT || r == REG_WDT) continue;
        // The expected value keeps the reset value's bits within g_resetMask and forces the bits
        // that read as one.
        EXPECT_EQ(m[r], (g_resetValue[r] & g_resetMask[r]) | g_readAsOne[r]) << std::hex << r;
    }
    EXPECT_EQ(m[REG_HALT], 0x5A);
    EXPECT_EQ(m[REG_WDT], 0xD1) << "reset value with the time-out flag";
    EXPECT_EQ(chip->Cpu.PC, 0x9234);
    EXPECT_FALSE(p.Halted);
    EXPECT_FALSE(p.StickyWatchdog);
    // CPU registers other than PC are left as they were.
    EXPECT_EQ(chip->Cpu.A, 1);
    EXPECT_EQ(chip->Cpu.X, 2);
    EXPECT_EQ(chip->Cpu.SP, 3);
    EXPECT_EQ(p.FCpu, 32768u) << "no register logic runs";
    EXPECT_EQ(p.TotalCycles, 1234u);
    EXPECT_EQ(m[0x4000], 0x77);
    EXPECT_EQ(m[RAM_BASE], 0x66);
    EXPECT_THAT(Calls(), ElementsAre());
}

// ---- audio output latches -------------------------------------------------------------------

struct LatchCase {
    // pwm goes to REG_PWM_CTL, ier to REG_IER; the booleans switch the sources on and give the
    // latches expected afterwards.
    const char* name;
    uint8_t pwm, ier;
    bool base, timer0, timer1; // sources with an event in the advance
    bool dac0, dac1;           // latched
};

class OutputLatch : public PeripheralClockTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(OutputLatch, CopiesTheLevelsFreelyOrOnAnEnabledRequest)
{
    const LatchCase& c = GetParam();
    p.FCpu = 1000;
    p.SubClockOn = c.base;
    p.BaseTimerRate = 1000;
    p.Timer0On = c.timer0;
    p.Timer1On = c.timer1;
    p.Timer0Rate = p.Timer1Rate = 1000;
    // Every switched-on source then raises its event in the single one-cycle advance.
    OverflowEveryTick(p.Timer0);
    OverflowEveryTick(p.Timer1);
    m[REG_PWM_CTL] = c.pwm;
    m[REG_IER] = c.ier;
    m[REG_DAC] = 0x11;
    m[REG_DAC2] = 0x22;
    // Cleared first, so a nonzero output means REG_DAC or REG_DAC2 was copied in this advance.
    p.DacOut0 = p.DacOut1 = 0;
    AdvancePeripherals(*chip, 1);
    EXPECT_EQ(p.DacOut0, c.dac0 ? 0x11 : 0);
    EXPECT_EQ(p.DacOut1, c.dac1 ? 0x22 : 0);
}

// With PWM 0x00 both levels copy freely; a row whose latch ties to a source, such as
// Dac0Timer0Disabled, latches only when that source fires and its IER bit is set, while the other
// output stays free.
INSTANTIATE_TEST_SUITE_P(
    Audio, OutputLatch,
    ::testing::Values(
        //        name              PWM   IER   base   t0     t1     DacOut0 DacOut1
        LatchCase{"Free", 0x00, 0x00, false, false, false, true, true},
        LatchCase{"Dac0OnTimer0", 0x20, 0x02, false, true, false, true, true},
        LatchCase{"Dac0Timer0Disabled", 0x20, 0x00, false, true, false, false, true},
        LatchCase{"Dac0NoTimer0", 0x20, 0x02, true, false, true, false, true},
        LatchCase{"Dac1OnTimer0", 0x40, 0x02, false, true, false, true, true},
        LatchCase{"Dac1NoTimer0", 0x40, 0x07, true, false, true, true, false},
        LatchCase{"Dac1OnTimer1", 0x80, 0x04, false, false, true, true, true},
        LatchCase{"Dac1Timer1Disabled", 0x80, 0x03, true, true, true, true, false},
        LatchCase{"Dac1OnBaseTimer", 0xC0, 0x01, true, false, false, true, true},
        LatchCase{"Dac1NoBaseTimer", 0xC0, 0x01, false, true, true, true, false},
        LatchCase{"BothOnRequests", 0xE0, 0x03, true, true, false, true, true}),
    [](const ::testing::TestParamInfo<LatchCase>& info) { return std::string(info.param.name); });

// ---- port edges -------------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    // padf0 goes to REG_PADF0, edges to PortEdges; isrBits are the requests expected in both
    // REG_ISR and IrqLatch.
    uint8_t padf0, edges, isrBits;
};

class PortEdgeRequest : public PeripheralClockTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PortEdgeRequest, OutOfHaltEveryEdgeRaisesItsRequestWhateverIer)
{
    const EdgeCase& c = GetParam();
    m[REG_PADF0] = c.padf0;
    // IER keeps only the fixture's 0x88, yet edges still raise requests here, out of HALT.
    m[REG_IER] = 0x88;
    p.PortEdges = c.edges;
    p.IrqLatch = 0;
    PortEdgeInterrupts(*chip);
    EXPECT_EQ(m[REG_ISR], 0x88 | c.isrBits);
    EXPECT_EQ(p.IrqLatch, c.isrBits);
}

// The PADF0 values 0x7C and 0x78 differ only in bit 0x04: with it an edge on pin 7 (0x80) raises
// IRQ_EXTERNAL, without it IRQ_PORT_A; pin 0 with bit 0x04 set still gives IRQ_PORT_A.
INSTANTIATE_TEST_SUITE_P(
    Ports, PortEdgeRequest,
    ::testing::Values(EdgeCase{"NoEdge", 0x7C, 0x00, 0}, EdgeCase{"Pin3", 0x78, 0x08, IRQ_PORT_A},
                      EdgeCase{"Pin7AsPortPin", 0x78, 0x80, IRQ_PORT_A},
                      EdgeCase{"Pin7External", 0x7C, 0x80, IRQ_EXTERNAL},
                      EdgeCase{"Pin0WithExternal", 0x7C, 0x01, IRQ_PORT_A},
                      EdgeCase{"Both", 0x7C, 0x81, IRQ_PORT_A | IRQ_EXTERNAL}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

struct WakeCase {
    const char* name;
    // pawk goes to REG_PAWK and ier is ORed into the fixture's 0x88; wakes is whether HALT should
    // end.
    uint8_t padf0, pawk, ier, edges;
    bool wakes;
    uint8_t isrBits;
};

class HaltWake : public PeripheralClockTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(HaltWake, OnlyEnabledWakeUpPinsEndHalt)
{
    const WakeCase& c = GetParam();
    m[REG_PADF0] = c.padf0;
    m[REG_PAWK] = c.pawk;
    m[REG_IER] = 0x88 | c.ier;
    // Writing REG_HALT puts the chip into HALT; the log is then cleared so only the calls of
    // HaltWakeCheck remain.
    Write(REG_HALT, 0x00);
    ASSERT_TRUE(p.Halted);
    devices.log.Clear();
    p.PortEdges = c.edges;
    p.IrqLatch = 0;

    HaltWakeCheck(*chip);

    EXPECT_EQ(p.Halted, !c.wakes);
    EXPECT_EQ(m[REG_ISR], 0x88 | c.isrBits);
    EXPECT_EQ(p.IrqLatch, c.isrBits);
    EXPECT_EQ(p.ClockStatus & CLOCK_STATUS_HALTED, c.wakes ? 0u : CLOCK_STATUS_HALTED);
    EXPECT_EQ(p.RcRunning, c.wakes);
    ASSERT_FALSE(Calls().empty());
    // The ports are scanned before anything else happens.
    EXPECT_EQ(Calls().front(), "Key.Scan()");
    EXPECT_EQ(devices.log.Of("Lcd.SetDisplayOn").size(), 1u) << "the clocks are re-derived";
}

// A pin wakes only if its PAWK bit and the matching IER bit are set: 0x10 for port pins, 0x20 for
// pin 7 as external, as Pin3InterruptOff and Pin7ExternalNeedsBit5 show.
INSTANTIATE_TEST_SUITE_P(
    Ports, HaltWake,
    ::testing::Values(
        //       name                 PADF0 PAWK  IER   edges wakes  ISR
        WakeCase{"Pin3", 0x78, 0x08, 0x10, 0x08, true, IRQ_PORT_A},
        WakeCase{"Pin3NotWakeUpPin", 0x78, 0xF7, 0x10, 0x08, false, 0},
        WakeCase{"Pin3InterruptOff", 0x78, 0x08, 0x20, 0x08, false, 0},
        WakeCase{"Pin7AsPortPin", 0x78, 0x80, 0x10, 0x80, true, IRQ_PORT_A},
        WakeCase{"Pin7External", 0x7C, 0x80, 0x20, 0x80, true, IRQ_EXTERNAL},
        WakeCase{"Pin7ExternalNeedsBit5", 0x7C, 0x80, 0x10, 0x80, false, 0},
        WakeCase{"Pin0WithExternal", 0x7C, 0x01, 0x10, 0x01, true, IRQ_PORT_A},
        WakeCase{"Both", 0x7C, 0x81, 0x30, 0x81, true, IRQ_PORT_A | IRQ_EXTERNAL}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(PeripheralClockTest, HaltWakeCheckWithoutEdgesOnlySamplesThePorts)
{
    Write(REG_HALT, 0x00);
    devices.log.Clear();
    p.PortEdges = 0;
    m[REG_PAWK] = 0xFF;
    m[REG_IER] = 0xFF;
    // Every wake-up and enable bit is set, but without edges HALT goes on and no request is
    // raised.
    HaltWakeCheck(*chip);
    EXPECT_TRUE(p.Halted);
    EXPECT_EQ(m[REG_ISR], 0x88);
    EXPECT_THAT(Calls(), ElementsAre("Key.Scan()"));
}

} // namespace
