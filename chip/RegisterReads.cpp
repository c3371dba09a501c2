// Read side effects: a port read pulls input pins high where the latch holds 1 and then
// samples the pins; two display-controller registers are fetched from the device.
#include "chip/Chip.h"

void Chip::ReadRegister(uint32_t address)
{
    uint8_t* m = ChipMemory;
    switch (address) {
    case REG_PA: // PA
        m[REG_PA] |= uint8_t(Per.PaLatch & m[REG_PAIO]);
        SamplePorts();
        break;
    case REG_PC: // PC
        m[REG_PC] |= uint8_t(Per.PcLatch & m[REG_PCIO]);
        SamplePorts();
        break;
    case REG_PD: // PD
        m[REG_PD] |= uint8_t(Per.PdLatch & m[REG_PDIO]);
        SamplePorts();
        break;
    case REG_TMR0L:
    case REG_TMR0H:
    case REG_TMR1:
    case REG_TMR2:
        // The count as it is now, whatever cycles the run has not yet settled.
        SettlePeripherals();
        break;
    case 0x34:
    case 0x36: {
        // A device that gives no byte leaves the register as it was.
        uint8_t value = m[address];
        SIMIO_CALL(Devices.Display, Read, address, 1u, &value);
        m[address] = value;
        break;
    }
    default:
        break;
    }
}
