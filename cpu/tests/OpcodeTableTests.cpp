// The opcode tables against the instruction table, transcribed here a second time as a
// 16 x 16 matrix (row = high nibble): "mnemonic mode bytes cycles", empty if undefined.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/Disassembler.h"
#include "cpu/OpcodeTable.h"

namespace {

using Row = std::array<const char*, 16>;

// clang-format off
const Row kMatrix[16] = {
    {"BRK implied 2 7", "", "", "", "", "ORA zp 2 3", "ASL zp 2 5", "RMB0 zp 2 5",
     "PHP implied 1 3", "ORA #imm 2 2", "ASL A 1 2", "", "", "ORA abs 3 4", "ASL abs 3 6",
     "BBR0 zp,rel 3 5"},
    {"BPL rel 2 2", "", "ORA (zp) 2 5", "", "", "", "", "RMB1 zp 2 5",
     "CLC implied 1 2", "", "INC A 1 2", "", "", "ORA abs,X 3 4", "ASL abs,X 3 7",
     "BBR1 zp,rel 3 5"},
    {"JSR abs 3 6", "", "", "", "BIT zp 2 3", "AND zp 2 3", "ROL zp 2 5", "RMB2 zp 2 5",
     "PLP implied 1 4", "AND #imm 2 2", "ROL A 1 2", "", "BIT abs 3 4", "AND abs 3 4",
     "ROL abs 3 6", "BBR2 zp,rel 3 5"},
    {"BMI rel 2 2", "", "AND (zp) 2 5", "", "", "", "", "RMB3 zp 2 5",
     "SEC implied 1 2", "", "DEC A 1 2", "", "BIT abs,X 3 4", "AND abs,X 3 4",
     "ROL abs,X 3 7", "BBR3 zp,rel 3 5"},
    {"RTI implied 1 6", "", "", "", "", "EOR zp 2 3", "LSR zp 2 5", "RMB4 zp 2 5",
     "PHA implied 1 3", "EOR #imm 2 2", "LSR A 1 2", "", "JMP abs 3 3", "EOR abs 3 4",
     "LSR abs 3 6", "BBR4 zp,rel 3 5"},
    {"BVC rel 2 2", "", "EOR (zp) 2 5", "", "", "", "", "RMB5 zp 2 5",
     "CLI implied 1 2", "", "", "", "", "EOR abs,X 3 4", "LSR abs,X 3 7",
     "BBR5 zp,rel 3 5"},
    {"RTS implied 1 6", "", "", "", "STZ zp 2 3", "ADC zp 2 3", "ROR zp 2 5", "RMB6 zp 2 5",
     "PLA implied 1 4", "ADC #imm 2 2", "ROR A 1 2", "", "JMP (abs) 3 6", "ADC abs 3 4",
     "ROR abs 3 6", "BBR6 zp,rel 3 5"},
    {"BVS rel 2 2", "", "ADC (zp) 2 5", "", "", "", "", "RMB7 zp 2 5",
     "SEI implied 1 2", "", "", "", "", "ADC abs,X 3 4", "ROR abs,X 3 7",
     "BBR7 zp,rel 3 5"},
    {"BRA rel 2 3", "", "", "", "", "STA zp 2 3", "STX zp 2 3", "SMB0 zp 2 5",
     "", "BIT #imm 2 2", "TXA implied 1 2", "", "", "STA abs 3 4", "STX abs 3 4",
     "BBS0 zp,rel 3 5"},
    {"BCC rel 2 2", "", "STA (zp) 2 5", "", "", "", "", "SMB1 zp 2 5",
     "", "", "TXS implied 1 2", "", "", "STA abs,X 3 5", "STZ abs,X 3 5",
     "BBS1 zp,rel 3 5"},
    {"", "", "LDX #imm 2 2", "", "", "LDA zp 2 3", "LDX zp 2 3", "SMB2 zp 2 5",
     "", "LDA #imm 2 2", "TAX implied 1 2", "", "", "LDA abs 3 4", "LDX abs 3 4",
     "BBS2 zp,rel 3 5"},
    {"BCS rel 2 2", "", "LDA (zp) 2 5", "", "", "", "", "SMB3 zp 2 5",
     "CLV implied 1 2", "", "TSX implied 1 2", "", "", "LDA abs,X 3 4", "",
     "BBS3 zp,rel 3 5"},
    {"", "", "", "", "", "CMP zp 2 3", "DEC zp 2 5", "SMB4 zp 2 5",
     "", "CMP #imm 2 2", "DEX implied 1 2", "", "", "CMP abs 3 4", "DEC abs 3 6",
     "BBS4 zp,rel 3 5"},
    {"BNE rel 2 2", "", "CMP (zp) 2 5", "", "", "", "", "SMB5 zp 2 5",
     "CLD implied 1 2", "", "PHX implied 1 3", "", "", "CMP abs,X 3 4", "DEC abs,X 3 7",
     "BBS5 zp,rel 3 5"},
    {"CPX #imm 2 2", "", "", "", "CPX zp 2 3", "SBC zp 2 3", "INC zp 2 5", "SMB6 zp 2 5",
     "INX implied 1 2", "SBC #imm 2 2", "NOP implied 1 2", "", "CPX abs 3 4", "SBC abs 3 4",
     "INC abs 3 6", "BBS6 zp,rel 3 5"},
    {"BEQ rel 2 2", "", "SBC (zp) 2 5", "", "", "", "", "SMB7 zp 2 5",
     "SED implied 1 2", "", "PLX implied 1 4", "", "", "SBC abs,X 3 4", "INC abs,X 3 7",
     "BBS7 zp,rel 3 5"},
};
// clang-format on

struct Expected {
    // Stays false, with length and cycles at 0, unless all four fields of the cell parse; an empty
    // cell fails at the first extraction.
    bool defined = false;
    std::string mnemonic; // padded to four characters
    // The matrix's mode token as written, such as "zp,rel" or "#imm", compared verbatim with
    // AddressingModeName.
    std::string mode;
    int length = 0;
    int cycles = 0;
};

// Looks up the cell by nibbles: for 0xB2, row 0xB and column 2 give "LDA (zp) 2 5". a_op must be
// below 0x100 or the row index leaves kMatrix.
Expected ExpectedFor(uint32_t a_op)
{
    Expected e;
    std::istringstream in(kMatrix[a_op >> 4][a_op & 0xF]);
    if (in >> e.mnemonic >> e.mode >> e.length >> e.cycles) {
        e.defined = true;
        // Pads with spaces to MNEMONIC_LENGTH so it compares with the fixed-width table entry:
        // "BRK" gains one space, "BBR0" is unchanged.
        e.mnemonic.resize(MNEMONIC_LENGTH, ' ');
    }
    return e;
}

TEST(OpcodeTable, EveryOpcodeMatchesTheInstructionTable)
{
    uint32_t defined = 0;
    // Walks every opcode, defined or not; the hex trace names the failing opcode in any message.
    for (uint32_t op = 0; op < OPCODE_COUNT; ++op) {
        SCOPED_TRACE(testing::Message() << std::hex << op);
        const Expected e = ExpectedFor(op);
        // An undefined opcode expects length 0 and cycles 0, the Expected defaults.
        EXPECT_EQ(e.length, InstructionLengthTable[op]);
        EXPECT_EQ(e.cycles, CycleTable[op]);
        EXPECT_EQ(e.defined ? e.mode : "undefined", AddressingModeName(AddressingModeTable[op]));
        // Only the first MNEMONIC_LENGTH characters are compared; an undefined opcode must hold
        // blanks there.
        EXPECT_EQ(e.defined ? e.mnemonic : "    ", std::string(MnemonicTable[op], MNEMONIC_LENGTH));
        // Each entry must end right after its padded mnemonic, so it also reads as a C string of
        // exactly that length.
        EXPECT_EQ('\0', MnemonicTable[op][MNEMONIC_LENGTH]);
        // The bool adds 0 or 1, so the total is the number of non-empty cells.
        defined += e.defined;
    }
    EXPECT_EQ(DEFINED_OPCODE_COUNT, defined);
}

TEST(OpcodeTable, DefinedOpcodesListAgreesWithTheLookupTables)
{
    uint32_t previous = 0;
    for (const OpcodeInfo& info : DefinedOpcodes) {
        SCOPED_TRACE(testing::Message() << std::hex << int(info.opcode));
        // The first entry has no predecessor; for the rest, strictly increasing opcodes mean the
        // list is sorted and has no duplicates.
        if (&info != DefinedOpcodes) {
            EXPECT_LT(previous, info.opcode);
        }
        previous = info.opcode;
        // STREQ compares the list's mnemonic with the table entry as C strings, padding included.
        EXPECT_STREQ(MnemonicTable[info.opcode], info.mnemonic);
        EXPECT_EQ(AddressingModeTable[info.opcode], info.mode);
        EXPECT_EQ(InstructionLengthTable[info.opcode], info.length);
        EXPECT_EQ(CycleTable[info.opcode], info.cycles);
    }
}

TEST(OpcodeTable, ModeNamesAreDistinct)
{
    std::set<std::string> names;
    // Casts every integer from 0 up to ZeroPageRelative to a mode; the set drops repeats, so a
    // size of 11 holds only if those modes all have different names.
    for (int m = 0; m <= int(AddressingMode::ZeroPageRelative); ++m) {
        names.insert(AddressingModeName(AddressingMode(m)));
    }
    EXPECT_EQ(11u, names.size());
}

TEST(OpcodeTable, FindOpcodeByMnemonicAndMode)
{
    for (const OpcodeInfo& info : DefinedOpcodes) {
        // Every defined entry must round-trip: its own mnemonic and mode give back its opcode.
        EXPECT_EQ(info.opcode, FindOpcode(info.mnemonic, info.mode));
    }
    // Lower-case input is accepted; 0xB2, 0x1A and 0xFF match the matrix cells for LDA (zp), INC A
    // and BBS7 zp,rel.
    EXPECT_EQ(0xB2, FindOpcode("lda", AddressingMode::ZeroPageIndirect));
    EXPECT_EQ(0x1A, FindOpcode("INC", AddressingMode::Accumulator));
    EXPECT_EQ(0xFF, FindOpcode("bbs7", AddressingMode::ZeroPageRelative));
    // Left out of this core.
    EXPECT_FALSE(FindOpcode("STZ", AddressingMode::Absolute));
    // Pairs whose cells are empty in the matrix (JMP abs,X at 0x7C), mnemonics absent from it, a
    // prefix, a longer name and an empty one all give no opcode.
    EXPECT_FALSE(FindOpcode("JMP", AddressingMode::AbsoluteX));
    EXPECT_FALSE(FindOpcode("LDY", AddressingMode::Immediate));
    EXPECT_FALSE(FindOpcode("TSB", AddressingMode::ZeroPage));
    EXPECT_FALSE(FindOpcode("LD", AddressingMode::Immediate));
    EXPECT_FALSE(FindOpcode("LDAX", AddressingMode::Immediate));
    EXPECT_FALSE(FindOpcode("", AddressingMode::Implied));
}

TEST(OpcodeTable, IsMnemonicKnowsTheInstructionSetsNames)
{
    // Case and a trailing blank do not matter, as "rmb0" and "BBS7 " show.
    for (const char* name : {"BRK", "rmb0", "BBS7 ", "PHX", "PLX", "STZ", "BRA"}) {
        EXPECT_TRUE(IsMnemonic(name)) << name;
    }
    // None of these occur in the matrix; BBS8 lies past the BBS0 to BBS7 range.
    for (const char* name : {"LDY", "PHY", "TSB", "TRB", "WAI", "STP", "DB", "", "BBS8"}) {
        EXPECT_FALSE(IsMnemonic(name)) << name;
    }
}

// The disassembler shows the same mnemonic and steps over the same length.
TEST(OpcodeTable, DisassemblerAgreesForEveryOpcode)
{
    std::vector<uint8_t> memory(CHIP_MEMORY_SIZE);
    for (uint32_t op = 0; op < OPCODE_COUNT; ++op) {
        SCOPED_TRACE(testing::Message() << std::hex << op);
        const Expected e = ExpectedFor(op);
        memory[0x8000] = uint8_t(op);
        // Operand bytes follow the opcode so that two- and three-byte instructions have something
        // to show.
        memory[0x8001] = 0x90;
        memory[0x8002] = 0x12;
        char line[DISASSEMBLY_LINE_SIZE];
        // The return is the number of bytes stepped over: the instruction's length, or 1 for an
        // undefined opcode.
        EXPECT_EQ(uint32_t(e.defined ? e.length : 1), DisassembleLine(memory.data(), 0x8000, line));
        const std::string text(line);
        // ASSERT ends this test before substr reads columns a short line lacks.
        ASSERT_GE(text.size(), 32u);
        // Columns 27 to 30 hold the padded mnemonic, or " DB " for an undefined opcode.
        EXPECT_EQ(e.defined ? e.mnemonic : " DB ", text.substr(27, 4));
        EXPECT_LE(text.size(), 52u);
    }
}

} // namespace
