// The CPU part of the chip's reset and power-on reset.
#include <cstring>

#include "chip/Chip.h"

// A, X and SP keep their values: a reset does not clear them on the chip either.
void Chip::ResetCpu()
{
    Cpu.B = Cpu.V = Cpu.D = Cpu.C = Cpu.Z = Cpu.N = false;
    Cpu.I = true;
    Cpu.LowestSP = 0;
    Cpu.PC = ReadWord(RESET_VECTOR);
    Per.TotalCycles = 0;
    SIMIO_CALL(Devices.Sound, ResetLevel, 0x0F);
    std::memset(Cpu.StackSlotKinds, SLOT_UNWRITTEN, sizeof Cpu.StackSlotKinds);
}

void Chip::PowerOnResetCpu()
{
    ResetCpu();
    PowerOnCpuRegisters();
}

// What a power-on adds to the CPU reset. PowerOnReset calls it on its own, after the
// register reset has already reset the CPU once.
void Chip::PowerOnCpuRegisters()
{
    Cpu.A = 0;
    Cpu.X = 0;
    Cpu.SP = RandomByte();
}
