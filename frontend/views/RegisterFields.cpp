/*
 * Maps cells of the register view's text to editable fields and writes typed values into a
 * CpuState: rows 0-3 stand for the four registers whatever the column, the two flag rows map even
 * columns to the seven flags in display order, and StoreRegField cuts each value down to its
 * field's width.
 */
#include "frontend/views/RegisterFields.h"

#include <iterator>

#include "chip/CpuState.h"

namespace {

// The flags in the order of the "N Z C I D V B" line, one every second column.
constexpr RegField FLAG_ORDER[] = {RegField::N, RegField::Z, RegField::C, RegField::I,
                                   RegField::D, RegField::V, RegField::B};

} // namespace

std::optional<RegField> RegFieldAt(int a_nRow, int a_nColumn)
{
    switch (a_nRow) {
    case 0: return RegField::PC;
    case 1: return RegField::SP;
    case 2: return RegField::A;
    case 3: return RegField::X;
    case 4:
    case 5:
        // Column 4 names FLAG_ORDER[2], which is C; odd columns are the gaps between letters, and
        // column 14 lies past B.
        if (a_nColumn < 0 || a_nColumn % 2 != 0 || a_nColumn / 2 >= int(std::size(FLAG_ORDER))) return std::nullopt;
        return FLAG_ORDER[a_nColumn / 2];
    default: return std::nullopt;
    }
}

const char* RegFieldName(RegField a_field)
{
    switch (a_field) {
    case RegField::PC: return "PC";
    case RegField::SP: return "SP";
    case RegField::A: return "A";
    case RegField::X: return "X";
    case RegField::N: return "N";
    case RegField::Z: return "Z";
    case RegField::C: return "C";
    case RegField::I: return "I";
    case RegField::D: return "D";
    case RegField::V: return "V";
    case RegField::B: return "B";
    }
    return "";
}

void StoreRegField(CpuState& a_cpu, RegField a_field, int32_t a_nValue)
{
    const uint32_t value = uint32_t(a_nValue);
    // Flags take only bit 0, so 2 clears a flag and 3 sets it; registers keep their low bits, so
    // -1 makes A FFH.
    const bool bit = (value & 1) != 0;
    switch (a_field) {
    case RegField::PC: a_cpu.PC = uint16_t(value); break;
    case RegField::SP: a_cpu.SP = uint8_t(value); break;
    case RegField::A: a_cpu.A = uint8_t(value); break;
    case RegField::X: a_cpu.X = uint8_t(value); break;
    case RegField::N: a_cpu.N = bit; break;
    case RegField::Z: a_cpu.Z = bit; break;
    case RegField::C: a_cpu.C = bit; break;
    case RegField::I: a_cpu.I = bit; break;
    case RegField::D: a_cpu.D = bit; break;
    case RegField::V: a_cpu.V = bit; break;
    case RegField::B: a_cpu.B = bit; break;
    }
}
