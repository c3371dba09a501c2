// The instruction part of a machine step alone, for the benchmarks: fetch check, execute,
// commit and check the write (the checks in the debug form only); no peripherals, no run
// control. Returns the instruction's cycles.
#pragma once

#include <cstdint>

#include "chip/Chip.h"
#include "cpu/Executor.h"

template <bool Fast>
inline uint32_t BareStep(Chip& a_chip)
{
    CpuState& cpu = a_chip.Cpu;
    if (!Fast) a_chip.CheckAccess(cpu.PC, ACCESS_PROGRAM);
    cpu.PreviousPC = cpu.PC;
    cpu.PC = Fast ? FastExecuteInstruction(a_chip, cpu.PC) : ExecuteInstruction(a_chip, cpu.PC);
    if (cpu.WriteAddress != -1) {
        a_chip.CommitWrite(uint32_t(cpu.WriteAddress));
        if (!Fast) a_chip.CheckAccess(uint32_t(cpu.WriteAddress), ACCESS_WRITE);
    }
    return cpu.InstructionCycles;
}
