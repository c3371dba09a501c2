// MachineCompare: where two machines differ, by name — the first field of the CPU or
// peripheral records, statistics entry or memory byte that is not the same. For the
// determinism checks: a replay must give the same machine, bit for bit.
#pragma once

#include <string>

#include "chip/Chip.h"
#include "state/MachineState.h"

// Empty when the two chips hold the same machine state; otherwise the first difference,
// e.g. "PC 8123H / 8125H" or "ChipMemory[1805H] 00H / 01H".
std::string FirstDifference(const Chip& a_one, const Chip& a_other);
// The same for two snapshots, devices included (a device by its name).
std::string FirstDifference(const MachineSnapshot& a_one, const MachineSnapshot& a_other);
