// Every defined opcode in its mode: the operand written in the disassembler's notation
// assembles to the opcode table's bytes, and the disassembler reads those bytes back to
// the same mnemonic and operand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AssembleText.h"
#include "chip/RegisterNames.h"
#include "cpu/Disassembler.h"
#include "cpu/OpcodeTable.h"

namespace {

constexpr uint16_t AT = 0x9000;

// The column where the disassembler's mnemonic starts: "hhhh-", nine byte columns,
// thirteen blanks.
constexpr size_t MNEMONIC_COLUMN = 5 + 9 + 13;

std::string Hex(uint32_t a_value, int a_digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", a_digits, a_value);
    return text;
}

std::string ZeroPage(uint8_t a_z)
{
    return a_z <= 0x21 ? RegisterNameTable[a_z] : Hex(a_z, 2) + "H";
}

std::string Relative(uint8_t a_offset, uint32_t a_next)
{
    const int signedOffset = a_offset < 0x80 ? a_offset : a_offset - 0x100;
    const std::string size = a_offset < 0x80 ? "+" + Hex(a_offset, 2) : "-" + Hex(0x100 - a_offset, 2);
    return size + "H;" + Hex(uint32_t(int(a_next) + signedOffset), 4) + "H";
}

struct Case {
    std::vector<uint8_t> bytes;
    std::string operand; // in the disassembler's notation
};

// Operand bytes that vary with the opcode, so that register names, numbers that begin
// with a letter and both branch directions all occur.
Case MakeCase(const OpcodeInfo& a_op)
{
    const bool odd = (a_op.opcode & 1) != 0;
    const uint8_t zp = odd ? 0x0E : 0xC8;       // IER, or C8H
    const uint8_t offset = odd ? 0x10 : 0xFB;    // +10H or -05H
    const uint16_t word = odd ? 0xC123 : 0x1234; // above the zero page: abs stays abs
    Case c;
    c.bytes.push_back(a_op.opcode);
    switch (a_op.mode) {
    case AddressingMode::Undefined:
    case AddressingMode::Accumulator: break;
    case AddressingMode::Implied:
        if (a_op.opcode == 0x00) c.bytes.push_back(0x00); // BRK's skipped byte
        break;
    case AddressingMode::Immediate:
        c.bytes.push_back(zp);
        c.operand = "#" + Hex(zp, 2) + "H";
        break;
    case AddressingMode::ZeroPage:
        c.bytes.push_back(zp);
        c.operand = ZeroPage(zp);
        break;
    case AddressingMode::Absolute:
        c.bytes.insert(c.bytes.end(), {uint8_t(word), uint8_t(word >> 8)});
        c.operand = Hex(word, 4) + "H";
        break;
    case AddressingMode::AbsoluteX:
        c.bytes.insert(c.bytes.end(), {uint8_t(word), uint8_t(word >> 8)});
        c.operand = Hex(word, 4) + "H,X";
        break;
    case AddressingMode::ZeroPageIndirect:
        c.bytes.push_back(zp);
        c.operand = "(" + ZeroPage(zp) + ")";
        break;
    case AddressingMode::AbsoluteIndirect:
        c.bytes.insert(c.bytes.end(), {uint8_t(word), uint8_t(word >> 8)});
        c.operand = "(" + Hex(word, 4) + "H)";
        break;
    case AddressingMode::Relative:
        c.bytes.push_back(offset);
        c.operand = Relative(offset, AT + 2);
        break;
    case AddressingMode::ZeroPageRelative:
        c.bytes.insert(c.bytes.end(), {zp, offset});
        c.operand = ZeroPage(zp) + "," + Relative(offset, AT + 3);
        break;
    }
    return c;
}

std::string Trimmed(std::string a_text)
{
    while (!a_text.empty() && a_text.back() == ' ') a_text.pop_back();
    return a_text;
}

class OpcodeRoundTrip : public testing::TestWithParam<OpcodeInfo> {};

TEST_P(OpcodeRoundTrip, AssemblesToTheTableAndDisassemblesBack)
{
    const OpcodeInfo& op = GetParam();
    const Case c = MakeCase(op);
    ASSERT_EQ(c.bytes.size(), op.length);

    const std::string mnemonic = Trimmed(op.mnemonic);
    const std::string source = "        ORG " + Hex(AT, 4) + "H\n        " + mnemonic + " " + c.operand + "\n";
    const zqasm::Assembly a = AssembleText(source);
    ASSERT_TRUE(a.Ok()) << source << JoinedErrors(a);
    EXPECT_EQ(CodeBytes(a), c.bytes) << source;

    std::vector<uint8_t> memory(0x10000, 0);
    std::copy(c.bytes.begin(), c.bytes.end(), memory.begin() + AT);
    char line[DISASSEMBLY_LINE_SIZE];
    EXPECT_EQ(DisassembleLine(memory.data(), AT, line), op.length);
    const std::string text = line;
    ASSERT_GE(text.size(), MNEMONIC_COLUMN + 5);
    EXPECT_EQ(text.substr(MNEMONIC_COLUMN, 4), std::string(op.mnemonic));
    EXPECT_EQ(text.substr(MNEMONIC_COLUMN + 5), c.operand);
}

std::string OpcodeName(const testing::TestParamInfo<OpcodeInfo>& a_info)
{
    return Hex(a_info.param.opcode, 2) + "_" + Trimmed(a_info.param.mnemonic);
}

INSTANTIATE_TEST_SUITE_P(EveryDefinedOpcode, OpcodeRoundTrip, testing::ValuesIn(DefinedOpcodes), OpcodeName);

// The same instruction in the other ways the notation allows.
TEST(OperandForms, OtherSpellingsGiveTheSameBytes)
{
    struct Row {
        const char* source;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"ASL A", {0x0A}},
        {"asl", {0x0A}},
        {"inc a", {0x1A}},
        {"BRK", {0x00, 0x00}},
        {"BRK #7", {0x00, 0x07}},
        {"lda #0ah", {0xA9, 0x0A}},
        {"LDA #-1", {0xA9, 0xFF}},
        {"LDA 1234H,x", {0xBD, 0x34, 0x12}},
        {"LDA 80H,X", {0xBD, 0x80, 0x00}},  // no zp,X on this chip
        {"STA 0EH", {0x85, 0x0E}},          // a number where the name would do
        {"LDA 0100H", {0xAD, 0x00, 0x01}},  // abs from 100H on
        {"LDA 00FFH", {0xA5, 0xFF}},        // the value decides, not the digits
        {"JMP 0080H", {0x4C, 0x80, 0x00}},  // JMP has no zp form
        {"BNE 9000H", {0xD0, 0xFE}},        // a target
        {"BNE $+2", {0xD0, 0x00}},
        {"BBR0 PA,9000H", {0x0F, 0x01, 0xFD}},
        {"BBS7 LcdFrame,-03H", {0xFF, 0x21, 0xFD}},
    };
    for (const Row& row : rows) {
        const zqasm::Assembly a = AssembleText(std::string(" ORG 9000H\n ") + row.source + "\n");
        ASSERT_TRUE(a.Ok()) << row.source << "\n" << JoinedErrors(a);
        EXPECT_EQ(CodeBytes(a), row.bytes) << row.source;
    }
}

// A name defined further down is not known when the first pass fixes the length: the
// instruction keeps the abs form, and nothing after it moves.
TEST(OperandForms, ForwardNameKeepsTheAbsoluteForm)
{
    const zqasm::Assembly a = AssembleText(" ORG 8000H\n LDA later\n after: NOP\nlater EQU 80H\n LDA later\n");
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    EXPECT_EQ(CodeBytes(a), (std::vector<uint8_t>{0xAD, 0x80, 0x00, 0xEA, 0xA5, 0x80}));
}

} // namespace
