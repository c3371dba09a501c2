// CallStack: the subroutine and interrupt frames on the CPU stack, read from the stack
// slot kinds the CPU records with every push (CpuState::StackSlotKinds).
//
// The bytes in use run from SP + 1 up to the stack's base (X at the last TXS, or the top
// of the page when SP is not below it). Walking them upwards, the most recent first:
//   - kind 1 then kind 2: a JSR's return address; the JSR stood two bytes before it
//   - kind 3 then 4 then 5: an interrupt entry or BRK (status byte, then the return
//     address); B in the pushed status tells BRK (which stood two bytes before) from an
//     interrupt (which came before the instruction at the return address)
//   - any other kind 3: a byte pushed by PHA, PHX or PHP, which belongs to the frame
//     found next (the subroutine or handler that pushed it)
//   - anything else (a stray half of an address, a byte never written): a frame of kind
//     Unknown, shown as "?" rather than guessed
// Pushes above the outermost frame were made by the code that owns the stack; they come
// last, in a frame of kind Outer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Chip;

struct CallFrame {
    enum Kind : uint8_t { JSR, IRQ, BRK, UNKNOWN, OUTER };
    Kind kind = UNKNOWN;
    uint16_t site = 0;     // the JSR or BRK, or the instruction the interrupt came before
    uint16_t returnTo = 0; // where RTS / RTI goes on
    uint8_t slot = 0;      // stack index (0x100 + slot) of the frame's lowest byte
    std::vector<uint8_t> pushes; // stack indexes of the bytes pushed in this frame, lowest first
};

// The frames, the innermost first.
std::vector<CallFrame> BuildCallStack(const Chip& a_chip);

// "ReadKeys+3" for an address, "" when no symbol is at or below it.
using AddressNamer = std::function<std::string(uint16_t)>;

// "JSR from 8042H  ReadKeys+3", "IRQ at 8123H (timer 0)", "BRK at 8200H", "?", and
// "outer" for the pushes of the code that owns the stack.
std::string DescribeFrame(const CallFrame& a_frame, const Chip& a_chip, const AddressNamer& a_namer);
