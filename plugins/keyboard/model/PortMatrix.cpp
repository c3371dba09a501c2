/*
 * Finds a port's scan lines from its data and direction registers after a write, and writes the
 * computed key levels into input pins.
 */
#include "plugins/keyboard/model/PortMatrix.h"

namespace {

constexpr int32_t REG_PA = 1, REG_PAIO = 4, REG_PB = 5, REG_PC = 7, REG_PCIO = 8, REG_PCSEG = 9, REG_PD = 10,
                  REG_PDIO = 11;

void WritePort(uint8_t* a_mem, int a_port, int32_t a_data, int32_t a_io, const PinLevels& a_levels)
{
    // Only bits that a key map entry reaches and that are inputs (direction bit 1) are changed.
    uint8_t reached = uint8_t(a_levels.mask[size_t(a_port)] & a_mem[a_io]);
    if (reached == 0) return;
    // For example, with mask 0x04, direction 0x0F, level 0xFB and data 0xFF, reached is 0x04 and
    // data becomes 0xFB.
    a_mem[a_data] = uint8_t((a_mem[a_data] & ~reached) | (a_levels.level[size_t(a_port)] & reached));
}

} // namespace

bool ScanLinesOfRegister(const uint8_t* a_mem, int32_t a_reg, PortScanLines& a_lines)
{
    switch (a_reg) {
    case REG_PA:
    case REG_PAIO:
        // A pin is a scan line when both its direction bit and its data bit are 0.
        a_lines = {1, uint8_t(~a_mem[REG_PAIO] & ~a_mem[REG_PA])};
        return true;
    case REG_PB:
        a_lines = {9, uint8_t(~a_mem[REG_PB])};
        return true;
    case REG_PC:
    case REG_PCIO:
        a_lines = {17, uint8_t(~a_mem[REG_PCIO] & ~a_mem[REG_PC])};
        return true;
    case REG_PCSEG:
    case REG_PD:
    case REG_PDIO:
        a_lines = {25, uint8_t(~a_mem[REG_PDIO] & ~a_mem[REG_PD])};
        return true;
    default:
        return false;
    }
}

void WritePinLevels(uint8_t* a_mem, const PinLevels& a_levels)
{
    // Port B is left out because it has no direction register and is output only.
    WritePort(a_mem, 0, REG_PA, REG_PAIO, a_levels);
    WritePort(a_mem, 2, REG_PC, REG_PCIO, a_levels);
    WritePort(a_mem, 3, REG_PD, REG_PDIO, a_levels);
}
