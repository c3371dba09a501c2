// Placeholder bodies; the register logic replaces them.
#include "chip/Chip.h"

// Every body here is empty, so these calls change no register, rate, enable or device state.
void Chip::WriteRegister(uint32_t) {}
void Chip::ReadRegister(uint32_t) {}
void Chip::SamplePorts() {}
void Chip::UpdateClockRates() {}
void Chip::UpdateClockEnables() {}
void Chip::UpdateAudioRouting() {}
void Chip::SetLcdCommons(uint32_t) {}
void Chip::ResetRegisters() {}
void Chip::PowerOnReset() {}
void Chip::ApplyResetRule(uint32_t) {}
