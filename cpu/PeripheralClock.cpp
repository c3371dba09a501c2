// Placeholder bodies; the peripheral clocking replaces them.
#include "cpu/PeripheralClock.h"

void AdvancePeripherals(Chip&, uint32_t) {}
void PortEdgeInterrupts(Chip&) {}
void HaltWakeCheck(Chip&) {}
void WatchdogReset(Chip&) {}
