// One line of disassembly for the listing and trace views, and the instruction length the
// step-over command needs. Memory is read directly, without read side effects.
//
// Layout: "hhhh-" address, the instruction's bytes in a nine-character column, thirteen
// blanks, the four-character mnemonic (" DB " for an undefined opcode), a blank, the
// operand in the chip's assembler notation (numbers in upper-case hexadecimal with a
// trailing "H", zero-page registers 0x00-0x21 by name, branches as offset and target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "chip/Chip.h"

// The longest line (52 characters) and its terminating NUL.
constexpr size_t DISASSEMBLY_LINE_SIZE = 53;

// Writes the line for the instruction at a_address of a_memory (the 64 KB address space)
// into a_line, which holds at least DISASSEMBLY_LINE_SIZE characters, NUL-terminated.
// Returns the instruction's length in bytes, 1 for an undefined opcode.
uint32_t DisassembleLine(const uint8_t* a_memory, uint16_t a_address, char* a_line);
// The same from the chip's memory into a string.
uint32_t DisassembleLine(const Chip& a_chip, uint16_t a_address, std::string& a_line);
