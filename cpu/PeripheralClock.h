// Peripheral clocking: advances the chip's timers, watchdog, LCD frame and port logic by
// CPU cycles and raises interrupt requests.
#pragma once

#include <cstdint>

#include "chip/Chip.h"

// Advances every source by n CPU cycles (after each instruction, 5 per HALT step,
// 7 for an interrupt entry).
void AdvancePeripherals(Chip& a_chip, uint32_t a_cycles);
// After an instruction: raises ISR bits from PortEdges.
void PortEdgeInterrupts(Chip& a_chip);
// In a HALT step: samples the ports and ends HALT on an enabled port wake-up.
void HaltWakeCheck(Chip& a_chip);
// The chip reset caused by the watchdog.
void WatchdogReset(Chip& a_chip);
