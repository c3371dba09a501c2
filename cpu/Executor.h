// The instruction executor in its two forms: the debug form checks every data access and
// keeps the stack slot kinds; the fast form (free run) does neither. Both are one source.
#pragma once

#include <cstdint>

#include "chip/Chip.h"

// Runs the one instruction at pc and returns the next PC. Opcode, InstructionCycles and
// WriteAddress of a_chip.Cpu describe what it did. Throws BaseCpuException code 5 on an
// undefined opcode (nothing changed) and lets a refused data read's
// CpuMemoryAccException pass (the instruction is abandoned).
uint16_t ExecuteInstruction(Chip& a_chip, uint16_t a_pc);
uint16_t FastExecuteInstruction(Chip& a_chip, uint16_t a_pc);

// The interrupt entry sequence; does nothing while I is set.
void EnterInterrupt(Chip& a_chip);
void FastEnterInterrupt(Chip& a_chip);
