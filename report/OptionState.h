// OptionState: the chip values the option report reads, copied once per report.
//
// The run thread may change the chip while a report is made, and no lock is taken
// anywhere. Copying every value first gives all options of one report the same moment
// (Tmr0H and Tmr0 show the same reload), and each value is read once; a value caught half
// updated makes one option odd, never the report. The rules check what they divide by.
#pragma once

#include <cstdint>

#include "chip/Chip.h"

// Indexes into OptionState::Value. 0x00-0x25 are the I/O registers by address (REG_*).
enum OptionSource : uint8_t {
    SRC_PA_LATCH = REGISTER_COUNT,
    SRC_PC_LATCH,
    SRC_PD_LATCH,
    SRC_PC_SEG_MASK,
    SRC_PD_SEG_MASK,
    SRC_RC_OSC_HZ,
    SRC_FHIGH,
    SRC_FCPU,
    SRC_FSUB,
    SRC_HALTED,
    SRC_EXT_OSC_KIND,
    SRC_STICKY_WATCHDOG,
    SRC_TIMER0_RELOAD,
    SRC_TIMER1_RELOAD,
    SRC_LCD_COMMONS,
    SRC_LCD_SEGMENTS,
    SRC_AUDIO_MODE,
    SRC_DAC_OUT0,
    SRC_DAC_OUT1,
    SRC_STACK_BASE,
    SRC_LOWEST_SP,
    SRC_PROGRAM_COUNTER,
    SRC_COUNT
};

// Registers without a name in the register table.
constexpr uint8_t REG_DAC_VOLUME = 0x22;

struct OptionState {
    uint32_t Value[SRC_COUNT] = {};

    uint32_t operator[](uint32_t a_source) const { return a_source < SRC_COUNT ? Value[a_source] : 0; }
};

OptionState TakeOptionState(const Chip& a_chip);
// The same from a copy of the chip's parts; a_pRegisters holds the REGISTER_COUNT bytes
// of the I/O registers (chip memory from address 0).
OptionState TakeOptionState(const CpuState& a_cpu, const PeripheralState& a_per, const uint8_t* a_pRegisters);
