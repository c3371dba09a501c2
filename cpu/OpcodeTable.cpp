// Consistency checks on the instruction table, and the look-ups by name.
#include "cpu/OpcodeTable.h"

namespace {

// The bytes an instruction of each mode occupies (BRK is the one implied exception).
constexpr uint8_t ModeLength(AddressingMode a_mode)
{
    switch (a_mode) {
    case AddressingMode::Undefined: return 0;
    case AddressingMode::Implied:
    case AddressingMode::Accumulator: return 1;
    case AddressingMode::Immediate:
    case AddressingMode::ZeroPage:
    case AddressingMode::ZeroPageIndirect:
    case AddressingMode::Relative: return 2;
    case AddressingMode::Absolute:
    case AddressingMode::AbsoluteX:
    case AddressingMode::AbsoluteIndirect:
    case AddressingMode::ZeroPageRelative: return 3;
    }
    return 0;
}

constexpr bool TableIsWellFormed()
{
    for (uint32_t i = 0; i < DEFINED_OPCODE_COUNT; ++i) {
        const OpcodeInfo& e = DefinedOpcodes[i];
        if (i > 0 && DefinedOpcodes[i - 1].opcode >= e.opcode) return false;
        if (e.length != (e.opcode == 0x00 ? 2 : ModeLength(e.mode))) return false;
        if (e.cycles == 0 || e.mnemonic[MNEMONIC_LENGTH] != '\0') return false;
    }
    return true;
}
static_assert(TableIsWellFormed(),
              "the instruction table must list ascending opcodes with lengths that fit the mode");

char UpperAscii(char a_c) { return a_c >= 'a' && a_c <= 'z' ? char(a_c - 'a' + 'A') : a_c; }

// Whether a table mnemonic ("LDA ") spells a_name, ignoring case and trailing blanks.
bool SameMnemonic(const char* a_entry, std::string_view a_name)
{
    while (!a_name.empty() && a_name.back() == ' ') a_name.remove_suffix(1);
    if (a_name.empty() || a_name.size() > MNEMONIC_LENGTH) return false;
    for (uint32_t k = 0; k < MNEMONIC_LENGTH; ++k) {
        const char want = k < a_name.size() ? UpperAscii(a_name[k]) : ' ';
        if (a_entry[k] != want) return false;
    }
    return true;
}

} // namespace

std::optional<uint8_t> FindOpcode(std::string_view a_mnemonic, AddressingMode a_mode)
{
    for (const OpcodeInfo& e : DefinedOpcodes) {
        if (e.mode == a_mode && SameMnemonic(e.mnemonic, a_mnemonic)) return e.opcode;
    }
    return std::nullopt;
}

bool IsMnemonic(std::string_view a_mnemonic)
{
    for (const OpcodeInfo& e : DefinedOpcodes) {
        if (SameMnemonic(e.mnemonic, a_mnemonic)) return true;
    }
    return false;
}

const char* AddressingModeName(AddressingMode a_mode)
{
    switch (a_mode) {
    case AddressingMode::Undefined: return "undefined";
    case AddressingMode::Implied: return "implied";
    case AddressingMode::Accumulator: return "A";
    case AddressingMode::Immediate: return "#imm";
    case AddressingMode::ZeroPage: return "zp";
    case AddressingMode::Absolute: return "abs";
    case AddressingMode::AbsoluteX: return "abs,X";
    case AddressingMode::ZeroPageIndirect: return "(zp)";
    case AddressingMode::AbsoluteIndirect: return "(abs)";
    case AddressingMode::Relative: return "rel";
    case AddressingMode::ZeroPageRelative: return "zp,rel";
    }
    return "undefined";
}
