// Skipping HALT steps: while the CPU is halted, most 5-cycle HALT steps change nothing but
// the cycle counts and the phases of the running clocks. When the next of them that can
// matter is far ahead, the run spends the steps before it in one advance, which leaves the
// machine exactly as the single steps would have (the sources' phases and counts add up
// the same way as long as no event falls inside), with one difference a device may see:
// the sound device gets one AdvanceCycles with the whole count, and the keyboard is not
// scanned in between (a key pressed meanwhile is seen at the next step that is not
// skipped, at the next peripheral event or slice end at the latest).
//
// A HALT step can matter when: a source's event falls in it (it may wake the CPU, reset
// the chip through the watchdog, latch audio levels or count for the watchdog); port A
// has moved since the last step (an edge may wake the CPU); an interrupt is pending with
// I clear (the next step wakes the CPU); or the run itself looks after it (the slice
// end, the LCD refresh, the run's cycle limit).
#pragma once

#include <algorithm>
#include <cstdint>

#include "chip/Chip.h"
#include "cpu/MachineStep.h"
#include "cpu/PeripheralClock.h"

// What the run needs to see at the end of a step.
struct RunBounds {
    uint64_t cyclesLeft; // until the run's cycle limit
};

constexpr uint32_t HALT_STEP_CYCLES = 5;

namespace halt_skip_detail {

// The number of HALT steps after which count (growing by 5 a step) first exceeds limit.
inline uint64_t StepsUntilAbove(int64_t count, int64_t limit)
{
    if (count > limit) return 1;
    return uint64_t(limit - count) / HALT_STEP_CYCLES + 1;
}

} // namespace halt_skip_detail

// How many HALT steps from now on may be spent in one advance (0 or 1: none). Only for a
// halted CPU, in a run that keeps the sources' schedule (PeripheralState::CyclesToEvent).
inline uint32_t HaltStepsToSkip(const Chip& a_chip, const RunBounds& a_bounds)
{
    using namespace halt_skip_detail;
    const PeripheralState& p = a_chip.Per;
    if (p.PreviousPortA != a_chip.ChipMemory[REG_PA]) return 0;
    if (machine_step_detail::InterruptPending(a_chip) && !a_chip.Cpu.I) return 0;
    // The steps that end before the next event: 5 x steps < cycles to it.
    if (p.CyclesToEvent == 0) return 0;
    uint64_t steps = (p.CyclesToEvent - 1) / HALT_STEP_CYCLES;
    steps = std::min(steps, StepsUntilAbove(p.SliceCycles, p.CyclesPer10ms));
    steps = std::min(steps, StepsUntilAbove(p.LcdCycles, p.CyclesPerLcdRefresh));
    steps = std::min(steps, (a_bounds.cyclesLeft + HALT_STEP_CYCLES - 1) / HALT_STEP_CYCLES);
    // One advance stays well inside the 32-bit cycle counters.
    constexpr uint64_t MAX_STEPS = (uint64_t(1) << 26) / HALT_STEP_CYCLES;
    return uint32_t(std::min(steps, MAX_STEPS));
}

// Spends a_steps HALT steps (from HaltStepsToSkip) in one advance.
inline void SkipHaltSteps(Chip& a_chip, uint32_t a_steps)
{
    // Port A has not moved: none of the steps sees an edge.
    a_chip.Per.PortEdges = 0;
    AdvanceWithoutEvent(a_chip, a_steps * HALT_STEP_CYCLES);
    // What each step's port sample leaves behind, the keyboard's scan aside.
    a_chip.CapturePins();
}
