// CpuState: the simulated processor, a 65C02-type core without Y.
//
// One plain record: the executor (cpu/Executor.cpp) changes it, the run control stores PC
// and PreviousPC, and the debugger's views read every field at any time. The flags are
// separate booleans so that no status byte is assembled except for a push; B is a real
// stored flag (BRK sets it, interrupt entry, RTI and reset clear it).
#pragma once

#include <cstdint>

// Kinds of what a stack byte last received (read by the stack check view).
enum StackSlotKind : uint8_t {
    SLOT_UNWRITTEN = 0,
    SLOT_JSR_LOW = 1,
    SLOT_JSR_HIGH = 2,
    SLOT_PUSHED = 3,   // PHA, PHX, PHP, or the status byte of BRK / interrupt entry
    SLOT_INT_LOW = 4,  // BRK or interrupt return address, low byte
    SLOT_INT_HIGH = 5, // BRK or interrupt return address, high byte
};

// The marker for "no address" (all 32 bits set).
constexpr uint32_t NO_ADDRESS = 0xFFFFFFFFu;

struct CpuState {
    uint8_t A = 0;
    uint8_t X = 0;
    uint8_t SP = 0;  // the stack byte it designates is at 0x100 + SP
    uint16_t PC = 0; // the next instruction
    bool N = false, V = false, B = false, D = false, I = true, Z = false, C = false;
    uint16_t PreviousPC = 0; // the instruction the run control started last
    uint8_t LowestSP = 0;    // lowest SP reached by a push since the last TXS (0 after reset)
    uint8_t StackBase = 0;   // X at the last TXS
    uint8_t StackSlotKinds[256] = {}; // StackSlotKind of stack byte 0x100 + i
    // What the last instruction did.
    uint32_t Opcode = 0;
    uint32_t InstructionCycles = 0; // CycleTable value plus the extras
    int32_t WriteAddress = -1;      // the byte it stored, or -1

    // The status byte as PHP, BRK and interrupt entry push it (bit 5 always 0).
    uint8_t StatusByte() const
    {
        return uint8_t((N ? 0x80 : 0) | (V ? 0x40 : 0) | (B ? 0x10 : 0) | (D ? 0x08 : 0) |
                       (I ? 0x04 : 0) | (Z ? 0x02 : 0) | (C ? 0x01 : 0));
    }
    // PLP and RTI: all seven flags from a pulled byte; bit 5 is ignored.
    void SetStatusByte(uint8_t s)
    {
        N = s & 0x80;
        V = s & 0x40;
        B = s & 0x10;
        D = s & 0x08;
        I = s & 0x04;
        Z = s & 0x02;
        C = s & 0x01;
    }
};
