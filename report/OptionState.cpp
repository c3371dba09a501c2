/*
 * Copies the I/O registers and chosen peripheral and CPU values into one flat array of 32-bit
 * values, indexed by source number. The Chip overload passes the chip's CPU state, peripheral
 * state and memory to the overload that copies.
 */
#include "report/OptionState.h"

OptionState TakeOptionState(const Chip& a_chip)
{
    return TakeOptionState(a_chip.Cpu, a_chip.Per, a_chip.ChipMemory);
}

OptionState TakeOptionState(const CpuState& a_cpu, const PeripheralState& a_per, const uint8_t* a_pRegisters)
{
    OptionState s;
    // The first REGISTER_COUNT slots mirror register addresses one to one, so a REG_* address is
    // also a source index; the SRC_* values follow them.
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) s.Value[r] = a_pRegisters[r];

    const PeripheralState& per = a_per;
    s.Value[SRC_PA_LATCH] = per.PaLatch;
    s.Value[SRC_PC_LATCH] = per.PcLatch;
    s.Value[SRC_PD_LATCH] = per.PdLatch;
    s.Value[SRC_PC_SEG_MASK] = per.PcSegMask;
    s.Value[SRC_PD_SEG_MASK] = per.PdSegMask;
    s.Value[SRC_RC_OSC_HZ] = per.RcOscHz;
    s.Value[SRC_FHIGH] = per.FHigh;
    s.Value[SRC_FCPU] = per.FCpu;
    s.Value[SRC_FSUB] = per.FSub;
    // Flags are stored as 0 or 1 so that a Bit rule at bit 0 reads them directly.
    s.Value[SRC_HALTED] = per.Halted ? 1 : 0;
    s.Value[SRC_EXT_OSC_KIND] = per.ExternalOscillatorKind;
    s.Value[SRC_STICKY_WATCHDOG] = per.StickyWatchdog ? 1 : 0;
    s.Value[SRC_TIMER0_RELOAD] = per.Timer0.Reload;
    s.Value[SRC_TIMER1_RELOAD] = per.Timer1.Reload;
    s.Value[SRC_LCD_COMMONS] = per.LcdCommons;
    s.Value[SRC_LCD_SEGMENTS] = per.LcdSegments;
    s.Value[SRC_AUDIO_MODE] = per.AudioMode;
    s.Value[SRC_DAC_OUT0] = per.DacOut0;
    s.Value[SRC_DAC_OUT1] = per.DacOut1;

    const CpuState& cpu = a_cpu;
    s.Value[SRC_STACK_BASE] = cpu.StackBase;
    s.Value[SRC_LOWEST_SP] = cpu.LowestSP;
    s.Value[SRC_PROGRAM_COUNTER] = cpu.PC;
    return s;
}
