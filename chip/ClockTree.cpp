// The clock tree: which oscillator feeds which peripheral at which rate
// (UpdateClockRates), and which of them run right now (UpdateClockEnables).
#include "chip/Chip.h"

namespace {

// SYSTEM (0x1D) bits.
constexpr uint8_t SYSTEM_EXT_OSC = 0x02;     // external oscillator on
constexpr uint8_t SYSTEM_RC_OSC = 0x04;      // RC oscillator on
constexpr uint8_t SYSTEM_RC_HALVED = 0x40;   // RC clock halved for the peripherals
constexpr uint8_t SYSTEM_CPU_ON_XTAL = 0x80; // CPU clock from the external clock

// TMRCTL (0x16) bits.
constexpr uint8_t TMRCTL_TIMER0_ON = 0x01;
constexpr uint8_t TMRCTL_TIMER1_ON = 0x02;
constexpr uint8_t TMRCTL_LCD_ON = 0x10;

// Base timer divisors of the sub clock for DIVIDER bits 1-0 (DIVIDER bit 5 clear).
constexpr uint32_t BASE_TIMER_DIVISOR[4] = {4, 2, 64, 32};
// Watchdog select for WDT bits 1-0: the SourceEvents bit the watchdog counts.
constexpr uint32_t WATCHDOG_SELECT[4] = {0, 0, 2, 6};

} // namespace

void Chip::UpdateClockRates()
{
    PeripheralState& p = Per;
    const uint8_t system = ChipMemory[REG_SYSTEM];
    const uint8_t divider = ChipMemory[REG_DIVIDER];
    const uint8_t tmrclk = ChipMemory[REG_TMRCLK];

    p.FRc = (system & SYSTEM_RC_HALVED) ? p.RcOscHz / 2 : p.RcOscHz;
    p.FSub = (system & SYSTEM_EXT_OSC) ? p.XtalHz : p.FRc / 128;
    p.FHigh = p.RcOscHz >> ((system >> 4) & 3);
    p.FCpu = (system & SYSTEM_CPU_ON_XTAL) ? p.XtalHz : p.FHigh;
    SIMIO_CALL(Devices.Sound, SetCpuClock, int32_t(p.FCpu));

    p.BaseTimerRate =
        (divider & 0x20) ? p.FSub / 128 : p.FSub / BASE_TIMER_DIVISOR[divider & 3];

    switch (tmrclk & 3) {
    case 0: p.Timer0Rate = p.FSub; break;
    case 1: p.Timer0Rate = p.FRc; break;
    case 2: p.Timer0Rate = p.FRc / 32; break;
    default: p.Timer0Rate = p.FRc / 4; break;
    }
    switch ((tmrclk >> 2) & 3) {
    case 0: p.Timer1Rate = 1; break; // the marker: timer 1 counts timer 0 overflows
    case 1: p.Timer1Rate = p.FSub / 32; break;
    case 2: p.Timer1Rate = p.FRc / 32; break;
    default: p.Timer1Rate = p.FRc / 4; break;
    }

    p.LcdFrameRate =
        p.FSub / p.LcdCommons / ((ChipMemory[REG_LCD_FRAME] & 0x0F) + 1) / 32;
    p.WatchdogSelect = WATCHDOG_SELECT[ChipMemory[REG_WDT] & 3];

    // Tone 0 source: the sub clock, timer 0, or DAC 2 held high or low.
    switch ((divider >> 2) & 3) {
    case 0: SIMIO_CALL(Devices.SoundTimer[0], SetFrequency, int32_t(p.FSub / 16)); break;
    case 1: SIMIO_CALL(Devices.SoundTimer[0], SetFrequency, int32_t(Timer0Tone())); break;
    case 2: SIMIO_CALL(Devices.SoundChannel[2], SetLevel, 0xFF, 0); break;
    default: SIMIO_CALL(Devices.SoundChannel[2], SetLevel, 0, 0); break;
    }
    SIMIO_CALL(Devices.SoundTimer[1], SetFrequency, int32_t(Timer1Tone()));

    p.CyclesPer10ms = p.FCpu * 10 / 1000;
    // An update rate of 0 means the default 15, as the project reader gives it.
    p.CyclesPerLcdRefresh = p.FCpu / (p.LcdUpdateFreq != 0 ? p.LcdUpdateFreq : 15);
}

void Chip::UpdateClockEnables()
{
    const ScheduleAfterChange schedule(*this);
    PeripheralState& p = Per;
    const uint8_t system = ChipMemory[REG_SYSTEM];
    const uint8_t tmrctl = ChipMemory[REG_TMRCTL];
    const uint8_t tmrclk = ChipMemory[REG_TMRCLK];

    p.CrystalRunning = (system & SYSTEM_EXT_OSC) && p.ExternalOscillatorKind == EXOSC_XTAL;
    p.RcRunning = !p.Halted && (system & SYSTEM_RC_OSC);
    p.SubClockOn = (system & SYSTEM_EXT_OSC) ? p.CrystalRunning : p.RcRunning;

    if (tmrctl & TMRCTL_TIMER0_ON)
        p.Timer0On = (tmrclk & 3) == 0 ? p.SubClockOn : p.RcRunning;
    else
        p.Timer0On = false;

    if (tmrctl & TMRCTL_TIMER1_ON) {
        switch ((tmrclk >> 2) & 3) {
        case 0: p.Timer1On = p.Timer0On; break;
        case 1: p.Timer1On = p.SubClockOn; break;
        default: p.Timer1On = p.RcRunning; break;
        }
    } else {
        p.Timer1On = false;
    }

    switch (ChipMemory[REG_WDT] & 3) {
    case 0: p.WatchdogOn = false; break;
    case 2: p.WatchdogOn = p.Timer0On; break;
    default: p.WatchdogOn = p.SubClockOn; break;
    }

    SIMIO_CALL(Devices.Lcd, SetDisplayOn, (tmrctl & TMRCTL_LCD_ON) ? p.SubClockOn : false);
    p.LcdInterruptOn = p.SubClockOn;

    UpdateAudioRouting();

    p.ClockStatus = (p.ClockStatus & ~(CLOCK_STATUS_HALTED | CLOCK_STATUS_CRYSTAL | CLOCK_STATUS_RC)) |
                    (p.Halted ? CLOCK_STATUS_HALTED : 0) |
                    (p.CrystalRunning ? CLOCK_STATUS_CRYSTAL : 0) |
                    (p.RcRunning ? CLOCK_STATUS_RC : 0);

    if (system & SYSTEM_CPU_ON_XTAL) {
        p.CpuClockOn = p.CrystalRunning;
        if (!p.CpuClockOn) throw BaseCpuException{CLOCK_SOURCE_OFF};
    } else if (system & SYSTEM_RC_OSC) {
        p.CpuClockOn = true;
    } else {
        p.CpuClockOn = false;
        throw BaseCpuException{CLOCK_SOURCE_OFF};
    }
}
