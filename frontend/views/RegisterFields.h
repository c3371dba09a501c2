// The register view's editable fields: which one a text cell names, its name in the value
// dialog and how a typed value is stored (PC keeps 16 bits, SP, A and X 8, a flag bit 0).
#pragma once

#include <cstdint>
#include <optional>

struct CpuState;

enum class RegField { PC, SP, A, X, N, Z, C, I, D, V, B };

// Rows 0-3 are PC, SP, A and X; rows 4 and 5 (the flag letters and their values) name the
// flag whose letter stands in the column. Anything else names nothing.
std::optional<RegField> RegFieldAt(int a_nRow, int a_nColumn);
const char* RegFieldName(RegField a_field);
void StoreRegField(CpuState& a_cpu, RegField a_field, int32_t a_nValue);
