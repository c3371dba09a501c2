/*
 * Finds the innermost JSR, IRQ or BRK frame the call stack reports and stops a run at an RTS or
 * RTI with SP at or above that frame's top.
 */
#include "debug/StepOut.h"

#include "chip/Chip.h"
#include "debug/CallStack.h"

namespace {
constexpr uint32_t RTS_OPCODE = 0x60, RTI_OPCODE = 0x40;
}

bool StepOutTarget::Reached(const Chip& a_chip, void* a_context)
{
    const auto& target = *static_cast<const StepOutTarget*>(a_context);
    const uint32_t op = a_chip.Cpu.Opcode;
    return (op == RTS_OPCODE || op == RTI_OPCODE) && a_chip.Cpu.SP >= target.frameEnd;
}

bool FindStepOutTarget(const Chip& a_chip, StepOutTarget& a_target)
{
    for (const CallFrame& frame : BuildCallStack(a_chip)) {
        switch (frame.kind) {
        // A JSR frame's top is slot + 1, an IRQ or BRK frame's top is slot + 2, and frames of
        // other kinds are skipped.
        case CallFrame::JSR: a_target.frameEnd = uint8_t(frame.slot + 1); return true;
        case CallFrame::IRQ:
        case CallFrame::BRK: a_target.frameEnd = uint8_t(frame.slot + 2); return true;
        default: break;
        }
    }
    return false;
}
