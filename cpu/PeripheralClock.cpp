// Port edge interrupts, the wake-up from HALT, and the watchdog's chip reset.
#include "cpu/PeripheralClock.h"

namespace {

constexpr uint8_t PADF0_PA7_EXTERNAL = 0x04; // PA7 is the external interrupt input
constexpr uint8_t PA7 = 0x80;
constexpr uint8_t PA0_TO_PA6 = 0x7F;

inline void RaiseRequest(Chip& a_chip, uint8_t bits)
{
    a_chip.ChipMemory[REG_ISR] |= bits;
    a_chip.Per.IrqLatch |= bits;
}

} // namespace

void PortEdgeInterrupts(Chip& a_chip)
{
    const uint8_t edges = a_chip.Per.PortEdges;
    if (edges == 0) return;
    // IER is not consulted: out of HALT every edge raises its request.
    if (a_chip.ChipMemory[REG_PADF0] & PADF0_PA7_EXTERNAL) {
        if (edges & PA7) RaiseRequest(a_chip, IRQ_EXTERNAL);
        if (edges & PA0_TO_PA6) RaiseRequest(a_chip, IRQ_PORT_A);
    } else {
        RaiseRequest(a_chip, IRQ_PORT_A);
    }
}

void HaltWakeCheck(Chip& a_chip)
{
    a_chip.SamplePorts();
    PeripheralState& p = a_chip.Per;
    const uint8_t* m = a_chip.ChipMemory;
    if (p.PortEdges == 0) return;
    // In HALT only the edges of wake-up pins (PAWK) with their interrupt enabled count.
    const uint8_t wake = m[REG_PAWK] & p.PortEdges;
    const uint8_t ier = m[REG_IER];
    if (m[REG_PADF0] & PADF0_PA7_EXTERNAL) {
        if ((wake & PA7) && (ier & IRQ_EXTERNAL)) {
            RaiseRequest(a_chip, IRQ_EXTERNAL);
            p.Halted = false;
        }
        if ((ier & IRQ_PORT_A) && (wake & PA0_TO_PA6)) {
            RaiseRequest(a_chip, IRQ_PORT_A);
            p.Halted = false;
        }
    } else if ((ier & IRQ_PORT_A) && wake != 0) {
        p.Halted = false;
        RaiseRequest(a_chip, IRQ_PORT_A);
    }
    a_chip.UpdateClockEnables();
}

void WatchdogReset(Chip& a_chip)
{
    a_chip.Per.Halted = false;
    a_chip.Per.StickyWatchdog = false;
    // The reset rule alone: the derived clock state keeps its values until the program
    // writes the registers again. HALT keeps its byte.
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) {
        if (r != REG_HALT) a_chip.ApplyResetRule(r);
    }
    a_chip.ChipMemory[REG_WDT] |= 0x10; // the time-out flag tells the firmware why
    a_chip.Cpu.PC = a_chip.ReadWord(RESET_VECTOR);
}
