// The Zq instruction set as data: for each of the 256 opcode bytes its mnemonic, operand
// format, length in bytes and base cycle count. 144 opcodes are defined (a 65C02 without
// Y and its modes, without TSB, TRB, STZ abs, STZ zp,X, JMP (abs,X), BIT zp,X, WAI, STP,
// with the Rockwell RMB, SMB, BBR, BBS); the others have length 0, cycle count 0 and a
// blank mnemonic.
//
// The executor, the disassembler and the assembler all read these tables, so that an
// opcode's size and timing are written down once, in DefinedOpcodes below; the 256-entry
// tables are derived from it at compile time. Extra cycles (abs,X page crossing, taken
// branches, decimal ADC/SBC) belong to the executor and are not in the tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The operand formats of the instruction set.
enum class AddressingMode : uint8_t {
    Undefined,        // not an instruction
    Implied,          // no operand (BRK still occupies 2 bytes; the second is skipped)
    Accumulator,      // A; no operand text
    Immediate,        // #imm: the byte after the opcode
    ZeroPage,         // zp: an address 0x00-0xFF
    Absolute,         // abs: a 16-bit address, low byte first (also JMP and JSR)
    AbsoluteX,        // abs,X: a 16-bit base plus X
    ZeroPageIndirect, // (zp): a 16-bit pointer in two zero-page bytes
    AbsoluteIndirect, // (abs): JMP only, a 16-bit pointer anywhere
    Relative,         // rel: a signed 8-bit branch offset
    ZeroPageRelative, // zp,rel: BBR/BBS, a zero-page address then a signed offset
};

constexpr uint32_t OPCODE_COUNT = 256;
constexpr uint32_t DEFINED_OPCODE_COUNT = 144;
constexpr uint32_t MNEMONIC_LENGTH = 4;

// One defined instruction.
struct OpcodeInfo {
    uint8_t opcode;
    char mnemonic[MNEMONIC_LENGTH + 1]; // four characters padded with blanks, then NUL
    AddressingMode mode;
    uint8_t length; // bytes, opcode included
    uint8_t cycles; // base cycles
};

namespace opcode_detail {
constexpr AddressingMode IMP = AddressingMode::Implied;
constexpr AddressingMode ACC = AddressingMode::Accumulator;
constexpr AddressingMode IMM = AddressingMode::Immediate;
constexpr AddressingMode ZP = AddressingMode::ZeroPage;
constexpr AddressingMode ABS = AddressingMode::Absolute;
constexpr AddressingMode ABX = AddressingMode::AbsoluteX;
constexpr AddressingMode ZPI = AddressingMode::ZeroPageIndirect;
constexpr AddressingMode ABI = AddressingMode::AbsoluteIndirect;
constexpr AddressingMode REL = AddressingMode::Relative;
constexpr AddressingMode ZPR = AddressingMode::ZeroPageRelative;
} // namespace opcode_detail

// The defined instructions in ascending opcode order: opcode, mnemonic, mode, bytes, cycles.
inline constexpr OpcodeInfo DefinedOpcodes[DEFINED_OPCODE_COUNT] = {
#define Z_(op, mn, mode, len, cyc) OpcodeInfo{op, mn, opcode_detail::mode, len, cyc}
    Z_(0x00, "BRK ", IMP, 2, 7), Z_(0x05, "ORA ", ZP, 2, 3),  Z_(0x06, "ASL ", ZP, 2, 5),
    Z_(0x07, "RMB0", ZP, 2, 5),  Z_(0x08, "PHP ", IMP, 1, 3), Z_(0x09, "ORA ", IMM, 2, 2),
    Z_(0x0A, "ASL ", ACC, 1, 2), Z_(0x0D, "ORA ", ABS, 3, 4), Z_(0x0E, "ASL ", ABS, 3, 6),
    Z_(0x0F, "BBR0", ZPR, 3, 5), Z_(0x10, "BPL ", REL, 2, 2), Z_(0x12, "ORA ", ZPI, 2, 5),
    Z_(0x17, "RMB1", ZP, 2, 5),  Z_(0x18, "CLC ", IMP, 1, 2), Z_(0x1A, "INC ", ACC, 1, 2),
    Z_(0x1D, "ORA ", ABX, 3, 4), Z_(0x1E, "ASL ", ABX, 3, 7), Z_(0x1F, "BBR1", ZPR, 3, 5),
    Z_(0x20, "JSR ", ABS, 3, 6), Z_(0x24, "BIT ", ZP, 2, 3),  Z_(0x25, "AND ", ZP, 2, 3),
    Z_(0x26, "ROL ", ZP, 2, 5),  Z_(0x27, "RMB2", ZP, 2, 5),  Z_(0x28, "PLP ", IMP, 1, 4),
    Z_(0x29, "AND ", IMM, 2, 2), Z_(0x2A, "ROL ", ACC, 1, 2), Z_(0x2C, "BIT ", ABS, 3, 4),
    Z_(0x2D, "AND ", ABS, 3, 4), Z_(0x2E, "ROL ", ABS, 3, 6), Z_(0x2F, "BBR2", ZPR, 3, 5),
    Z_(0x30, "BMI ", REL, 2, 2), Z_(0x32, "AND ", ZPI, 2, 5), Z_(0x37, "RMB3", ZP, 2, 5),
    Z_(0x38, "SEC ", IMP, 1, 2), Z_(0x3A, "DEC ", ACC, 1, 2), Z_(0x3C, "BIT ", ABX, 3, 4),
    Z_(0x3D, "AND ", ABX, 3, 4), Z_(0x3E, "ROL ", ABX, 3, 7), Z_(0x3F, "BBR3", ZPR, 3, 5),
    Z_(0x40, "RTI ", IMP, 1, 6), Z_(0x45, "EOR ", ZP, 2, 3),  Z_(0x46, "LSR ", ZP, 2, 5),
    Z_(0x47, "RMB4", ZP, 2, 5),  Z_(0x48, "PHA ", IMP, 1, 3), Z_(0x49, "EOR ", IMM, 2, 2),
    Z_(0x4A, "LSR ", ACC, 1, 2), Z_(0x4C, "JMP ", ABS, 3, 3), Z_(0x4D, "EOR ", ABS, 3, 4),
    Z_(0x4E, "LSR ", ABS, 3, 6), Z_(0x4F, "BBR4", ZPR, 3, 5), Z_(0x50, "BVC ", REL, 2, 2),
    Z_(0x52, "EOR ", ZPI, 2, 5), Z_(0x57, "RMB5", ZP, 2, 5),  Z_(0x58, "CLI ", IMP, 1, 2),
    Z_(0x5D, "EOR ", ABX, 3, 4), Z_(0x5E, "LSR ", ABX, 3, 7), Z_(0x5F, "BBR5", ZPR, 3, 5),
    Z_(0x60, "RTS ", IMP, 1, 6), Z_(0x64, "STZ ", ZP, 2, 3),  Z_(0x65, "ADC ", ZP, 2, 3),
    Z_(0x66, "ROR ", ZP, 2, 5),  Z_(0x67, "RMB6", ZP, 2, 5),  Z_(0x68, "PLA ", IMP, 1, 4),
    Z_(0x69, "ADC ", IMM, 2, 2), Z_(0x6A, "ROR ", ACC, 1, 2), Z_(0x6C, "JMP ", ABI, 3, 6),
    Z_(0x6D, "ADC ", ABS, 3, 4), Z_(0x6E, "ROR ", ABS, 3, 6), Z_(0x6F, "BBR6", ZPR, 3, 5),
    Z_(0x70, "BVS ", REL, 2, 2), Z_(0x72, "ADC ", ZPI, 2, 5), Z_(0x77, "RMB7", ZP, 2, 5),
    Z_(0x78, "SEI ", IMP, 1, 2), Z_(0x7D, "ADC ", ABX, 3, 4), Z_(0x7E, "ROR ", ABX, 3, 7),
    Z_(0x7F, "BBR7", ZPR, 3, 5), Z_(0x80, "BRA ", REL, 2, 3), Z_(0x85, "STA ", ZP, 2, 3),
    Z_(0x86, "STX ", ZP, 2, 3),  Z_(0x87, "SMB0", ZP, 2, 5),  Z_(0x89, "BIT ", IMM, 2, 2),
    Z_(0x8A, "TXA ", IMP, 1, 2), Z_(0x8D, "STA ", ABS, 3, 4), Z_(0x8E, "STX ", ABS, 3, 4),
    Z_(0x8F, "BBS0", ZPR, 3, 5), Z_(0x90, "BCC ", REL, 2, 2), Z_(0x92, "STA ", ZPI, 2, 5),
    Z_(0x97, "SMB1", ZP, 2, 5),  Z_(0x9A, "TXS ", IMP, 1, 2), Z_(0x9D, "STA ", ABX, 3, 5),
    Z_(0x9E, "STZ ", ABX, 3, 5), Z_(0x9F, "BBS1", ZPR, 3, 5), Z_(0xA2, "LDX ", IMM, 2, 2),
    Z_(0xA5, "LDA ", ZP, 2, 3),  Z_(0xA6, "LDX ", ZP, 2, 3),  Z_(0xA7, "SMB2", ZP, 2, 5),
    Z_(0xA9, "LDA ", IMM, 2, 2), Z_(0xAA, "TAX ", IMP, 1, 2), Z_(0xAD, "LDA ", ABS, 3, 4),
    Z_(0xAE, "LDX ", ABS, 3, 4), Z_(0xAF, "BBS2", ZPR, 3, 5), Z_(0xB0, "BCS ", REL, 2, 2),
    Z_(0xB2, "LDA ", ZPI, 2, 5), Z_(0xB7, "SMB3", ZP, 2, 5),  Z_(0xB8, "CLV ", IMP, 1, 2),
    Z_(0xBA, "TSX ", IMP, 1, 2), Z_(0xBD, "LDA ", ABX, 3, 4), Z_(0xBF, "BBS3", ZPR, 3, 5),
    Z_(0xC5, "CMP ", ZP, 2, 3),  Z_(0xC6, "DEC ", ZP, 2, 5),  Z_(0xC7, "SMB4", ZP, 2, 5),
    Z_(0xC9, "CMP ", IMM, 2, 2), Z_(0xCA, "DEX ", IMP, 1, 2), Z_(0xCD, "CMP ", ABS, 3, 4),
    Z_(0xCE, "DEC ", ABS, 3, 6), Z_(0xCF, "BBS4", ZPR, 3, 5), Z_(0xD0, "BNE ", REL, 2, 2),
    Z_(0xD2, "CMP ", ZPI, 2, 5), Z_(0xD7, "SMB5", ZP, 2, 5),  Z_(0xD8, "CLD ", IMP, 1, 2),
    Z_(0xDA, "PHX ", IMP, 1, 3), Z_(0xDD, "CMP ", ABX, 3, 4), Z_(0xDE, "DEC ", ABX, 3, 7),
    Z_(0xDF, "BBS5", ZPR, 3, 5), Z_(0xE0, "CPX ", IMM, 2, 2), Z_(0xE4, "CPX ", ZP, 2, 3),
    Z_(0xE5, "SBC ", ZP, 2, 3),  Z_(0xE6, "INC ", ZP, 2, 5),  Z_(0xE7, "SMB6", ZP, 2, 5),
    Z_(0xE8, "INX ", IMP, 1, 2), Z_(0xE9, "SBC ", IMM, 2, 2), Z_(0xEA, "NOP ", IMP, 1, 2),
    Z_(0xEC, "CPX ", ABS, 3, 4), Z_(0xED, "SBC ", ABS, 3, 4), Z_(0xEE, "INC ", ABS, 3, 6),
    Z_(0xEF, "BBS6", ZPR, 3, 5), Z_(0xF0, "BEQ ", REL, 2, 2), Z_(0xF2, "SBC ", ZPI, 2, 5),
    Z_(0xF7, "SMB7", ZP, 2, 5),  Z_(0xF8, "SED ", IMP, 1, 2), Z_(0xFA, "PLX ", IMP, 1, 4),
    Z_(0xFD, "SBC ", ABX, 3, 4), Z_(0xFE, "INC ", ABX, 3, 7), Z_(0xFF, "BBS7", ZPR, 3, 5),
#undef Z_
};

namespace opcode_detail {

struct Tables {
    uint8_t length[OPCODE_COUNT] = {};
    uint8_t cycles[OPCODE_COUNT] = {};
    AddressingMode mode[OPCODE_COUNT] = {};
    char mnemonic[OPCODE_COUNT][MNEMONIC_LENGTH + 1] = {};
};

constexpr Tables BuildTables()
{
    Tables t{};
    for (auto& m : t.mnemonic) {
        for (uint32_t k = 0; k < MNEMONIC_LENGTH; ++k) m[k] = ' ';
    }
    for (const OpcodeInfo& e : DefinedOpcodes) {
        t.length[e.opcode] = e.length;
        t.cycles[e.opcode] = e.cycles;
        t.mode[e.opcode] = e.mode;
        for (uint32_t k = 0; k < MNEMONIC_LENGTH; ++k) t.mnemonic[e.opcode][k] = e.mnemonic[k];
    }
    return t;
}

inline constexpr Tables kTables = BuildTables();

} // namespace opcode_detail

// Indexed by opcode. A length of 0 marks an undefined opcode.
inline constexpr const uint8_t (&InstructionLengthTable)[OPCODE_COUNT] =
    opcode_detail::kTables.length;
// Base cycles, without the extras; 0 for an undefined opcode.
inline constexpr const uint8_t (&CycleTable)[OPCODE_COUNT] = opcode_detail::kTables.cycles;
// Exactly four characters padded with blanks ("LDA ", "RMB0"), then a NUL; four blanks
// for an undefined opcode.
inline constexpr const char (&MnemonicTable)[OPCODE_COUNT][MNEMONIC_LENGTH + 1] =
    opcode_detail::kTables.mnemonic;
// Undefined for an undefined opcode.
inline constexpr const AddressingMode (&AddressingModeTable)[OPCODE_COUNT] =
    opcode_detail::kTables.mode;

// The opcode of a mnemonic in a mode, if the instruction set has it. The mnemonic is
// matched without regard to case and trailing blanks ("lda", "LDA", "LDA " all match).
std::optional<uint8_t> FindOpcode(std::string_view a_mnemonic, AddressingMode a_mode);
// Whether any defined instruction has this mnemonic (matched as FindOpcode does).
bool IsMnemonic(std::string_view a_mnemonic);

// The mode as the instruction set's notation writes it: "implied", "A", "#imm", "zp",
// "abs", "abs,X", "(zp)", "(abs)", "rel", "zp,rel", or "undefined".
const char* AddressingModeName(AddressingMode a_mode);
