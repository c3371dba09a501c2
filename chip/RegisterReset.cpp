// The register reset (the Reset command, and the core of the power-on reset) and the
// power-on reset, which first fills registers and RAM with random bytes.
#include "chip/Chip.h"

void Chip::ResetRegisters()
{
    PeripheralState& p = Per;
    p.XtalHz = 32768;
    p.UnsettledCycles = 0; // their phases are cleared anyway
    p.BasePhase = p.LcdPhase = 0;
    p.Timer0.Phase = p.Timer1.Phase = 0;
    p.WatchdogCount = 0;
    p.SourceEvents = 0;
    p.IrqLatch = 0;
    p.Timer0On = p.Timer1On = p.WatchdogOn = false;
    p.SubClockOn = false;
    p.StickyWatchdog = false;
    p.LcdInterruptOn = false;
    p.ClockStatus = CLOCK_STATUS_RC | CLOCK_STATUS_CRYSTAL;
    // Reset releases every pin: with the latches at 0xFF the pull-ups hold the inputs
    // high, so the ports read their reset value instead of the levels seen before.
    p.PaPins = p.PcPins = p.PdPins = 0xFF;

    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) ApplyResetRule(r);
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) {
        try {
            WriteRegister(r);
        } catch (const BaseCpuException&) {
        } catch (const CpuMemoryAccException&) {
        }
    }
    // Again, now that the clock rates the tone frequencies derive from are known.
    WriteRegister(REG_TMR0L);
    WriteRegister(REG_TMR1);

    p.PaPins = p.PaLatch = ChipMemory[REG_PA];
    p.PcPins = p.PcLatch = ChipMemory[REG_PC];
    p.PdPins = p.PdLatch = ChipMemory[REG_PD];
    p.Halted = false;
    UpdateClockEnables(); // SYSTEM was just reset: the CPU clock runs

    ResetCpu(); // also gives the sound device its reset level
}

void Chip::PowerOnReset()
{
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) ChipMemory[r] = RandomByte();
    ResetRegisters();
    Per.DacOut0 = RandomByte();
    Per.DacOut1 = RandomByte();
    PowerOnCpuRegisters(); // ResetRegisters has reset the CPU already
    for (uint32_t a = RAM_BASE; a < RAM_BASE + RAM_SIZE; ++a) WriteByte(a, RandomByte());
    Stats.ClearWrittenFlags();
}
