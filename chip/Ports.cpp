// Ports A, C and D: output latches merged with the pin inputs by the direction registers
// (bit 1 = input), the keyboard's notification after a port write, and the sampling of
// the pins when the program reads a port.
#include "chip/Chip.h"
#include "simio/NullDevice.h"

namespace {

inline uint8_t PinMerge(uint8_t latch, uint8_t io, uint8_t pins)
{
    return uint8_t((latch & ~io) | (pins & io));
}

} // namespace

void Chip::MergePortA()
{
    ChipMemory[REG_PA] = PinMerge(Per.PaLatch, ChipMemory[REG_PAIO], Per.PaPins);
}

void Chip::MergePortC()
{
    ChipMemory[REG_PC] = PinMerge(Per.PcLatch, ChipMemory[REG_PCIO], Per.PcPins);
}

void Chip::MergePortD()
{
    ChipMemory[REG_PD] = PinMerge(Per.PdLatch, ChipMemory[REG_PDIO], Per.PdPins);
}

void Chip::NotifyPortWritten(uint32_t reg)
{
    SIMIO_CALL(Devices.Key, PortWritten, int32_t(reg), 1, 8);
}

void Chip::WritePortD(uint8_t latch, uint32_t notifyReg)
{
    Per.PdLatch = latch;
    MergePortD();
    NotifyPortWritten(notifyReg);
}

void Chip::SamplePorts()
{
    // The keyboard writes the levels of pressed keys into the port bytes; segment pins
    // that are inputs read 1. The null keyboard is not called: it would do nothing.
    ISimIOKey* key = Devices.Key;
    if (key->vtbl->Scan != g_nullKeyScan) SIMIO_CALL(key, Scan);
    CapturePins();
}

void Chip::CapturePins()
{
    uint8_t* m = ChipMemory;
    Per.PaPins = m[REG_PA];
    m[REG_PC] |= uint8_t(m[REG_PCIO] & Per.PcSegMask);
    Per.PcPins = m[REG_PC];
    m[REG_PD] |= uint8_t(m[REG_PDIO] & Per.PdSegMask);
    Per.PdPins = m[REG_PD];
}
