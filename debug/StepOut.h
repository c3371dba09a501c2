// StepOut: where "Step Out" stops. The current subroutine or interrupt handler is the
// innermost frame the call stack finds (CallStack.h); the run goes on until an RTS or RTI
// has popped that frame, so nested calls and interrupts in between, which pop only frames
// below it, do not stop it.
#pragma once

#include <cstdint>

class Chip;

struct StepOutTarget {
    uint8_t frameEnd = 0; // stack index of the frame's highest byte

    // A run's stop predicate (RunOptions::stopWhen) with this target as its context.
    static bool Reached(const Chip& a_chip, void* a_context);
};

// False when the stack holds no frame to return from.
bool FindStepOutTarget(const Chip& a_chip, StepOutTarget& a_target);
