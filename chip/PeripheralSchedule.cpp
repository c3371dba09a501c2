// The sources' schedule: while no event is due the run lets cycles gather unsettled; here
// they are added to the phases and counts, and the time to the next event is worked out.
// Adding n cycles in one piece gives what n single advances give as long as no event
// falls inside (no phase passes FCpu, no count passes 0x3FF), which the schedule ensures.
#include <algorithm>

#include "chip/Chip.h"

namespace {

void SettleTimer(TimerState& t, uint32_t rate, uint32_t n, uint32_t fcpu)
{
    const uint64_t next = t.Phase + uint64_t(rate) * n;
    const uint64_t ticks = next / fcpu;
    t.Phase = uint32_t(next - ticks * fcpu);
    t.Count += uint32_t(ticks);
}

void ShowCount(uint8_t* m, uint32_t lowReg, const TimerState& t)
{
    m[lowReg] = uint8_t(t.Count >> 2);
    m[lowReg + 1] = uint8_t(((t.Count & 3) << 6) | 0x3F);
}

} // namespace

uint64_t CyclesToNextEvent(const PeripheralState& a_p)
{
    const uint64_t fcpu = a_p.FCpu;
    uint64_t best = UINT64_MAX;
    // Cycles until the phase, growing by rate a cycle, reaches ticks x FCpu (at least 1).
    auto until = [&](uint64_t phase, uint64_t rate, uint64_t ticks) {
        if (rate == 0) return;
        const uint64_t target = ticks * fcpu;
        const uint64_t cycles = target > phase ? (target - phase + rate - 1) / rate : 1;
        best = std::min(best, std::max<uint64_t>(cycles, 1));
    };
    auto ticksToOverflow = [](const TimerState& t) { return t.Count < 0x400 ? 0x400 - uint64_t(t.Count) : 0; };
    if (a_p.SubClockOn) until(a_p.BasePhase, a_p.BaseTimerRate, 1);
    if (a_p.Timer0On) until(a_p.Timer0.Phase, a_p.Timer0Rate, ticksToOverflow(a_p.Timer0));
    if (a_p.Timer1On && a_p.Timer1Rate != 1) until(a_p.Timer1.Phase, a_p.Timer1Rate, ticksToOverflow(a_p.Timer1));
    if (a_p.LcdInterruptOn) until(a_p.LcdPhase, a_p.LcdFrameRate, 1);
    return best;
}

void Chip::SettleUnsettledCycles()
{
    PeripheralState& p = Per;
    const uint32_t n = p.UnsettledCycles;
    const uint32_t fcpu = p.FCpu;
    p.UnsettledCycles = 0;
    if (p.SubClockOn) p.BasePhase += p.BaseTimerRate * n;
    if (p.Timer0On) {
        SettleTimer(p.Timer0, p.Timer0Rate, n, fcpu);
        ShowCount(ChipMemory, REG_TMR0L, p.Timer0);
    }
    if (p.Timer1On) {
        // Counting timer 0 overflows, it has had none.
        if (p.Timer1Rate != 1) SettleTimer(p.Timer1, p.Timer1Rate, n, fcpu);
        ShowCount(ChipMemory, REG_TMR1, p.Timer1);
    }
    if (p.LcdInterruptOn) p.LcdPhase += p.LcdFrameRate * n;
}

void Chip::SchedulePeripherals()
{
    SettlePeripherals();
    Per.CyclesToEvent = uint32_t(std::min<uint64_t>(CyclesToNextEvent(Per), UINT32_MAX));
}

ScheduleAfterChange::ScheduleAfterChange(Chip& a_chip) : m_chip(a_chip)
{
    m_chip.SettlePeripherals();
}

ScheduleAfterChange::~ScheduleAfterChange()
{
    m_chip.SchedulePeripherals();
}
