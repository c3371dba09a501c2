// The chip's port registers as the key matrix sees them (addresses in ChipMemory):
//
//   port  pins      data  direction (1 = input)
//   A     1 .. 8    1     4
//   B     9 .. 16   5     none: output only
//   C     17 .. 24  7     8
//   D     25 .. 32  10    11
//
// A pin is a scan line while it is an output driving 0 (port B: its data bit is 0).
// PCSEG (9) is written by the chip as a port D write, so it names port D here too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int32_t PORT_MEMORY_NEEDED = 33;
constexpr int PORT_COUNT = 4;

struct PortScanLines {
    uint8_t firstPin; // pin code of bit 0
    uint8_t bits;     // bit k set: pin firstPin + k drives 0
};

// The scan lines of the port that register a_reg belongs to; false for other registers.
bool ScanLinesOfRegister(const uint8_t* a_mem, int32_t a_reg, PortScanLines& a_lines);

// Per port: which bits a key map entry reaches (mask) and the level it gives them.
struct PinLevels {
    std::array<uint8_t, PORT_COUNT> level{0xFF, 0xFF, 0xFF, 0xFF};
    std::array<uint8_t, PORT_COUNT> mask{};
};

// Writes the levels of reached input pins of ports A, C and D into their data registers;
// output pins, and port B, keep their bits.
void WritePinLevels(uint8_t* a_mem, const PinLevels& a_levels);
