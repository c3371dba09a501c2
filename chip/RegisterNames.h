// Names of the I/O registers 0x00-0x21 as the chip's assembler notation writes them.
// The disassembler shows a zero-page operand in this range by name; the register view and
// the option report label their rows with the same names.
#pragma once

#include <cstdint>

constexpr uint32_t REGISTER_NAME_COUNT = 0x22;

// Indexed by register address 0x00-0x21.
extern const char* const RegisterNameTable[REGISTER_NAME_COUNT];

// The name of register a_address, or nullptr above 0x21.
inline const char* RegisterName(uint32_t a_address)
{
    return a_address < REGISTER_NAME_COUNT ? RegisterNameTable[a_address] : nullptr;
}
