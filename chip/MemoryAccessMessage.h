// The text of the memory access error message box ("Memory Access Error!!"), built from
// the refused access: the rights the address allows, the attempted kind, the address.
#pragma once

#include <string>

#include "chip/CpuExceptions.h"

std::string MemoryAccessMessage(const CpuMemoryAccException& a_exception);
