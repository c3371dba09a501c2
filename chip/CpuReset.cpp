// Placeholder bodies; the CPU reset replaces them.
#include "chip/Chip.h"

void Chip::ResetCpu() {}
void Chip::PowerOnResetCpu() {}
