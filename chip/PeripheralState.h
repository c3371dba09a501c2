// PeripheralState: what the register logic derives from the I/O registers (port latches,
// timer reloads, clock rates and enables) and what the peripheral clocking advances
// (phases, counts, cycle counters). Plain data; the register logic and the clocking keep it.
#pragma once

#include <cstdint>

// ClockStatus bits, shown by the main window as the letters H, S and M.
constexpr uint32_t CLOCK_STATUS_HALTED = 0x1;
constexpr uint32_t CLOCK_STATUS_CRYSTAL = 0x2;
constexpr uint32_t CLOCK_STATUS_RC = 0x4;

// ExternalOscillatorKind values (project option EXOSC).
constexpr uint32_t EXOSC_NONE = 0;
constexpr uint32_t EXOSC_XTAL = 2;

// SourceEvents bits.
constexpr uint8_t EVENT_BASE_TIMER = 1u << 0;
constexpr uint8_t EVENT_TIMER0 = 1u << 1;
constexpr uint8_t EVENT_TIMER1 = 1u << 2;
constexpr uint8_t EVENT_WATCHDOG = 1u << 5;
constexpr uint8_t EVENT_LCD_FRAME = 1u << 6;

struct TimerState {
    uint32_t Reload = 0;    // 10 bits
    uint32_t Count = 0;     // 10 bits
    uint32_t HighLatch = 0; // last TMR0H / TMR2 write with bits 5-0 set
    uint32_t Phase = 0;     // fractional clock accumulator, < FCpu between advances
};

struct PeripheralState {
    // Ports: output latches, pin inputs (last pin values seen on a read), segment masks.
    uint8_t PaLatch = 0, PcLatch = 0, PdLatch = 0;
    uint8_t PaPins = 0, PcPins = 0, PdPins = 0;
    uint8_t PcSegMask = 0, PdSegMask = 0;

    TimerState Timer0, Timer1;

    // Clock rates in Hz.
    uint32_t RcOscHz = 8000000;
    uint32_t XtalHz = 32768;
    uint32_t FRc = 0, FSub = 0, FHigh = 0, FCpu = 0;
    uint32_t BaseTimerRate = 0;
    uint32_t Timer0Rate = 0;
    uint32_t Timer1Rate = 0; // 1: timer 1 counts timer 0 overflows
    uint32_t LcdFrameRate = 0;
    uint32_t WatchdogSelect = 0; // 0, 2 or 6: the SourceEvents bit the watchdog counts
    uint32_t CyclesPer10ms = 0;
    uint32_t CyclesPerLcdRefresh = 0;

    // Enables.
    bool CrystalRunning = false, RcRunning = false, SubClockOn = false;
    bool Timer0On = false, Timer1On = false, WatchdogOn = false;
    bool LcdInterruptOn = false, CpuClockOn = false, Halted = false;
    uint32_t ClockStatus = 6;

    uint32_t AudioMode = 10;
    uint32_t LcdCommons = 1;
    uint32_t LcdSegments = 0;
    bool StickyWatchdog = false;

    // Options from the project file.
    uint32_t ExternalOscillatorKind = EXOSC_NONE;
    uint32_t LcdUpdateFreq = 15;

    // Peripheral clocking.
    uint32_t BasePhase = 0;
    uint32_t LcdPhase = 0;
    uint32_t WatchdogCount = 0; // 0-3
    uint8_t SourceEvents = 0;   // EVENT_* bits of the current advance
    uint8_t IrqLatch = 0;       // ISR bits raised during the current step
    uint32_t TotalCycles = 0;
    uint32_t SliceCycles = 0;
    int32_t LcdCycles = 0;
    uint8_t DacOut0 = 0, DacOut1 = 0;
    uint8_t PortEdges = 0;
    uint8_t PreviousPortA = 0;

    // The run loop's schedule of the sources. While no source's event is due, a run's
    // steps only count their cycles here instead of adding them to every phase and count;
    // Chip::SettlePeripherals adds them (before anything reads or changes the sources,
    // and when a run ends), so outside a run UnsettledCycles is 0. CyclesToEvent is a
    // cache: how many cycles may still pass before the next event of some source;
    // Chip::SchedulePeripherals computes it again from the fields above (a run does so at
    // its start, so it never needs saving or restoring).
    uint32_t UnsettledCycles = 0;
    uint32_t CyclesToEvent = 0;
};
