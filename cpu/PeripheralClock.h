// Peripheral clocking: advances the chip's timers, watchdog, LCD frame and port logic by
// CPU cycles and raises interrupt requests.
//
// Every source divides the CPU clock by a fractional accumulator: its phase grows by the
// source's rate per cycle and an event happens each time the phase passes FCpu. All
// rates and FCpu are whole numbers of events per second, so a source of rate r raises
// exactly r events per simulated second. The register logic (chip/) keeps the rates and
// enables; this file only spends cycles.
#pragma once

#include <cstdint>

#include "chip/Chip.h"
#include "simio/NullDevice.h"

namespace peripheral_clock_detail {

// Adds rate x n to a phase below fcpu; true (phase back below fcpu) when it passed fcpu.
// At most one event: the remainder stays in the phase.
inline bool AdvanceSingleEvent(uint32_t& phase, uint32_t rate, uint32_t n, uint32_t fcpu)
{
    const uint64_t next = phase + uint64_t(rate) * n;
    if (next < fcpu) {
        phase = uint32_t(next);
        return false;
    }
    phase = uint32_t(next % fcpu);
    return true;
}

// A 10-bit timer: counts the ticks of its rate; on passing 0x3FF it reloads and
// reports an overflow. The counter registers always show the count afterwards.
inline bool AdvanceTimerTicks(TimerState& t, uint32_t ticks)
{
    t.Count += ticks;
    if (t.Count <= 0x3FF) return false;
    t.Count = (t.Reload + t.Count) & 0x3FF;
    return true;
}

inline uint32_t TimerTicks(TimerState& t, uint32_t rate, uint32_t n, uint32_t fcpu)
{
    const uint64_t next = t.Phase + uint64_t(rate) * n;
    if (next < fcpu) {
        t.Phase = uint32_t(next);
        return 0;
    }
    if (next < 2 * uint64_t(fcpu)) { // the common case: one tick, no division
        t.Phase = uint32_t(next - fcpu);
        return 1;
    }
    const uint64_t ticks = next / fcpu;
    t.Phase = uint32_t(next - ticks * fcpu);
    return uint32_t(ticks);
}

inline void ShowTimerCount(uint8_t* m, uint32_t lowReg, const TimerState& t)
{
    m[lowReg] = uint8_t(t.Count >> 2);
    m[lowReg + 1] = uint8_t(((t.Count & 3) << 6) | 0x3F);
}

} // namespace peripheral_clock_detail

// Advances every source by n CPU cycles (after each instruction, 5 per HALT step,
// 7 for an interrupt entry). Runs after every instruction: no allocation, a disabled
// source costs one test, a division only when an event happens.
inline void AdvancePeripherals(Chip& a_chip, uint32_t a_cycles)
{
    using namespace peripheral_clock_detail;
    a_chip.SettlePeripherals();
    PeripheralState& p = a_chip.Per;
    uint8_t* m = a_chip.ChipMemory;
    const uint32_t n = a_cycles;
    const uint32_t fcpu = p.FCpu;

    p.TotalCycles += n;
    p.SliceCycles += n;
    p.LcdCycles += int32_t(n);

    uint8_t events = 0;
    if (p.SubClockOn && AdvanceSingleEvent(p.BasePhase, p.BaseTimerRate, n, fcpu))
        events |= EVENT_BASE_TIMER;

    if (p.Timer0On) {
        if (AdvanceTimerTicks(p.Timer0, TimerTicks(p.Timer0, p.Timer0Rate, n, fcpu)))
            events |= EVENT_TIMER0;
        ShowTimerCount(m, REG_TMR0L, p.Timer0);
    }

    if (p.Timer1On) {
        // Rate 1 is the marker for counting timer 0 overflows.
        const uint32_t ticks = p.Timer1Rate == 1 ? ((events & EVENT_TIMER0) ? 1u : 0u)
                                                 : TimerTicks(p.Timer1, p.Timer1Rate, n, fcpu);
        if (AdvanceTimerTicks(p.Timer1, ticks)) events |= EVENT_TIMER1;
        ShowTimerCount(m, REG_TMR1, p.Timer1);
    }

    if (p.LcdInterruptOn && AdvanceSingleEvent(p.LcdPhase, p.LcdFrameRate, n, fcpu))
        events |= EVENT_LCD_FRAME;

    if (p.WatchdogOn) {
        if (events & (1u << p.WatchdogSelect)) ++p.WatchdogCount;
        if (p.WatchdogCount > 3) {
            events |= EVENT_WATCHDOG;
            p.WatchdogCount &= 3;
            m[REG_WDT] |= 0x10; // the time-out flag
        }
    }

    // The interrupt sources' events are their ISR bits.
    const uint8_t irq = events & (IRQ_BASE_TIMER | IRQ_TIMER0 | IRQ_TIMER1 | IRQ_LCD_FRAME);
    m[REG_ISR] |= irq;
    p.IrqLatch = irq;
    p.SourceEvents = events;

    // The null sound device is not called: it would do nothing.
    ISimIOSound* sound = a_chip.Devices.Sound;
    if (sound->vtbl->AdvanceCycles != g_nullSoundAdvanceCycles) SIMIO_CALL(sound, AdvanceCycles, int32_t(n));

    // The audio outputs latch DAC and 0x25 freely or on an enabled interrupt.
    const uint8_t pwm = m[REG_PWM_CTL];
    const uint8_t enabled = m[REG_IER] & irq;
    if (!(pwm & 0x20) || (enabled & IRQ_TIMER0)) p.DacOut0 = m[REG_DAC];
    switch (pwm >> 6) {
    case 0: p.DacOut1 = m[REG_DAC2]; break;
    case 1: if (enabled & IRQ_TIMER0) p.DacOut1 = m[REG_DAC2]; break;
    case 2: if (enabled & IRQ_TIMER1) p.DacOut1 = m[REG_DAC2]; break;
    default: if (enabled & IRQ_BASE_TIMER) p.DacOut1 = m[REG_DAC2]; break;
    }
    a_chip.SchedulePeripherals();
}

// The run loop's advance by n cycles when n < CyclesToEvent: what AdvancePeripherals does
// when no source has an event, with the phases and counts left unsettled.
inline void AdvanceWithoutEvent(Chip& a_chip, uint32_t a_cycles)
{
    PeripheralState& p = a_chip.Per;
    const uint8_t* m = a_chip.ChipMemory;
    const uint32_t n = a_cycles;
    p.CyclesToEvent -= n;
    p.UnsettledCycles += n;
    p.TotalCycles += n;
    p.SliceCycles += n;
    p.LcdCycles += int32_t(n);
    p.IrqLatch = 0;
    p.SourceEvents = 0;
    ISimIOSound* sound = a_chip.Devices.Sound;
    if (sound->vtbl->AdvanceCycles != g_nullSoundAdvanceCycles) SIMIO_CALL(sound, AdvanceCycles, int32_t(n));
    // The audio outputs follow DAC and 0x25 where they latch freely.
    const uint8_t pwm = m[REG_PWM_CTL];
    if (!(pwm & 0x20)) p.DacOut0 = m[REG_DAC];
    if ((pwm >> 6) == 0) p.DacOut1 = m[REG_DAC2];
}

// One advance of the run loop (Scheduled: CyclesToEvent is kept) or of a single step.
template <bool Scheduled>
inline void AdvanceStep(Chip& a_chip, uint32_t a_cycles)
{
    if constexpr (Scheduled) {
        if (a_cycles < a_chip.Per.CyclesToEvent) {
            AdvanceWithoutEvent(a_chip, a_cycles);
            return;
        }
    }
    AdvancePeripherals(a_chip, a_cycles);
}

// After an instruction: raises ISR bits from PortEdges.
void PortEdgeInterrupts(Chip& a_chip);
// In a HALT step: samples the ports and ends HALT on an enabled port wake-up.
void HaltWakeCheck(Chip& a_chip);
// The chip reset caused by the watchdog.
void WatchdogReset(Chip& a_chip);
