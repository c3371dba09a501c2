// Placeholder bodies; the executor replaces them.
#include "cpu/Executor.h"

uint16_t ExecuteInstruction(Chip&, uint16_t a_pc) { return a_pc; }
uint16_t FastExecuteInstruction(Chip&, uint16_t a_pc) { return a_pc; }
void EnterInterrupt(Chip&) {}
void FastEnterInterrupt(Chip&) {}
