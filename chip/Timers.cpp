// The two 10-bit timers' registers: TMR0L / TMR1 take reload bits 9-2, TMR0H / TMR2 latch
// reload bits 1-0 (in bits 7-6) until the low byte is written. The tone channels' pitch
// follows each reload.
#include "chip/Chip.h"

namespace {

constexpr uint32_t TIMER_LOW_REG[2] = {REG_TMR0L, REG_TMR1};
constexpr uint32_t TIMER_HIGH_REG[2] = {REG_TMR0H, REG_TMR2};
constexpr uint8_t TIMER_ENABLE_BIT[2] = {0x01, 0x02}; // TMRCTL
constexpr uint8_t TIMER_HIGH_ONES = 0x3F;

} // namespace

void Chip::WriteTimerReload(uint32_t timer)
{
    TimerState& t = timer == 0 ? Per.Timer0 : Per.Timer1;
    uint8_t* m = ChipMemory;
    const uint32_t low = TIMER_LOW_REG[timer];
    t.Reload = (uint32_t(m[low]) << 2) + (t.HighLatch >> 6);
    if (m[REG_TMRCTL] & TIMER_ENABLE_BIT[timer]) {
        // A running timer keeps counting; the byte shows the count.
        m[low] = uint8_t(t.Count >> 2);
    } else {
        t.Count = t.Reload;
        m[TIMER_HIGH_REG[timer]] = uint8_t(t.HighLatch);
    }
    if (timer == 0)
        SIMIO_CALL(Devices.SoundTimer[0], SetFrequency, int32_t(Timer0Tone()));
    else
        SIMIO_CALL(Devices.SoundTimer[1], SetFrequency, int32_t(Timer1Tone()));
}

void Chip::WriteTimerHighLatch(uint32_t timer)
{
    TimerState& t = timer == 0 ? Per.Timer0 : Per.Timer1;
    const uint32_t high = TIMER_HIGH_REG[timer];
    t.HighLatch = ChipMemory[high] | TIMER_HIGH_ONES;
    ChipMemory[high] = uint8_t(((t.Count & 3) << 6) | TIMER_HIGH_ONES);
}

uint32_t Chip::Timer0Tone() const
{
    return Per.Timer0Rate / (1024 - Per.Timer0.Reload) / 2;
}

uint32_t Chip::Timer1Tone() const
{
    if (Per.Timer1Rate == 1) // timer 1 counts timer 0 overflows: not halved
        return Per.Timer0Rate / (1024 - Per.Timer0.Reload) / (1024 - Per.Timer1.Reload);
    return Per.Timer1Rate / (1024 - Per.Timer1.Reload) / 2;
}
