// Disassembly line layout: "hhhh-", a nine-character byte column, 13 blanks, the
// mnemonic, a blank, the operand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cpu/Disassembler.h"

namespace {

// The byte column is five characters of address and dash plus nine of bytes, so after these 13
// blanks the mnemonic starts at column 27.
const std::string GAP(13, ' ');

// One expected line and the instruction length DisassembleLine returns for it; an undefined opcode
// counts as one byte even when more bytes follow.
struct LineCase {
    uint16_t address;
    std::vector<uint8_t> bytes;
    std::string line;
    uint32_t length;
};

class DisassemblerTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so bytes written by one test never reach another.
    std::unique_ptr<Chip> m_chip = std::make_unique<Chip>();

    std::string Line(uint16_t a_address, const std::vector<uint8_t>& a_bytes,
                     uint32_t* a_length = nullptr)
    {
        for (size_t k = 0; k < a_bytes.size(); ++k) {
            // The uint16_t cast wraps a write past 0xFFFF to 0x0000, which the FFFE test relies on
            // to place its third byte.
            m_chip->ChipMemory[uint16_t(a_address + k)] = a_bytes[k];
        }
        std::string line;
        const uint32_t length = DisassembleLine(*m_chip, a_address, line);
        if (a_length != nullptr) *a_length = length;
        return line;
    }
    // The operand column alone.
    std::string Operand(uint16_t a_address, const std::vector<uint8_t>& a_bytes)
    {
        // Column 32 is the 27 columns of address, bytes and gap plus a four-character mnemonic
        // field and one blank, which is why "BBR0 80H" and "LDA  #0AH" put their operands in the
        // same place.
        return Line(a_address, a_bytes).substr(32);
    }
};

TEST_F(DisassemblerTest, WholeLines)
{
    // Relative targets count from the next instruction: BBR0 at 0x9000 is three bytes long, so
    // 0x9003 minus 3 gives 9000H. BRK shows and counts two bytes, while the undefined 0x02 shows
    // as DB with length 1.
    const LineCase cases[] = {
        {0x8000, {0xA9, 0x0A}, "8000-A9 0A    " + GAP + "LDA  #0AH", 2},
        {0x8000, {0x02, 0x05}, "8000-02       " + GAP + " DB  #02H", 1},
        {0x8000, {0x0A}, "8000-0A       " + GAP + "ASL  ", 1},
        {0x9000, {0x0F, 0x80, 0xFD}, "9000-0F 80 FD " + GAP + "BBR0 80H,-03H;9000H", 3},
        {0x1234, {0x20, 0x00, 0x90}, "1234-20 00 90 " + GAP + "JSR  9000H", 3},
        {0x8000, {0x00, 0x12}, "8000-00 12    " + GAP + "BRK  ", 2},
        {0x8000, {0x85, 0x0E}, "8000-85 0E    " + GAP + "STA  IER", 2},
    };
    for (const LineCase& c : cases) {
        uint32_t length = 0;
        EXPECT_EQ(c.line, Line(c.address, c.bytes, &length));
        EXPECT_EQ(c.length, length);
    }
}

TEST_F(DisassemblerTest, Operands)
{
    struct OperandCase {
        uint16_t address;
        std::vector<uint8_t> bytes;
        const char* operand;
    };
    // Zero-page operands from 0x00 through 0x21 print as register names and higher ones as hex; a
    // branch at 0x8000 with offset 0xFB goes to 0x8002 minus 5, which is 7FFDH.
    const OperandCase cases[] = {
        {0x8000, {0x85, 0x80}, "80H"},
        {0x8000, {0x85, 0x22}, "22H"}, // just above the named registers
        {0x8000, {0x85, 0x21}, "LcdFrame"},
        {0x8000, {0xA5, 0x00}, "TEST"},
        {0x8000, {0xD0, 0x05}, "+05H;8007H"},
        {0x8000, {0xD0, 0xFB}, "-05H;7FFDH"},
        {0x8000, {0x80, 0x80}, "-80H;7F82H"},
        {0x8000, {0x80, 0x7F}, "+7FH;8081H"},
        {0x9000, {0x8F, 0x01, 0x10}, "PA,+10H;9013H"},
        {0x8000, {0x7D, 0x34, 0x12}, "1234H,X"},
        {0x8000, {0xFD, 0x34, 0x12}, "1234H,X"},
        {0x8000, {0xAD, 0x05, 0x00}, "0005H"}, // absolute operands are never named
        {0x8000, {0x6C, 0x00, 0x18}, "(1800H)"},
        {0x8000, {0x92, 0x80}, "(80H)"},
        {0x8000, {0x92, 0x0E}, "(IER)"},
        {0x8000, {0x92, 0x22}, "(22H)"},
        {0x8000, {0xC9, 0xFF}, "#FFH"},
        {0x8000, {0x1A}, ""},
        {0x8000, {0xFF, 0x4C, 0x00}, "4CH,+00H;8003H"},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " " << int(c.bytes[0]));
        EXPECT_EQ(c.operand, Operand(c.address, c.bytes));
    }
}

TEST_F(DisassemblerTest, RegisterNamesForEveryZeroPageRegister)
{
    const char* names[] = {
        "TEST",  "PA",      "PAWK",    "PATYP",    "PAIO",  "PB",     "PBTYP", "PC",
        "PCIO",  "PCSEG",   "PD",      "PDIO",     "PADF0", "PADF1",  "IER",   "ISR",
        "TMR0L", "TMR0H",   "TMR1",    "TMR2",     "TMR3L", "TMR3H",  "TMRCTL", "TMRCLK",
        "DIVIDER", "LCD_CTL", "LCD_COM", "LCD_ADDR", "WDT", "SYSTEM", "HALT",  "DAC",
        "PWM_CTL", "LcdFrame",
    };
    // All 34 names, for zero-page addresses 0x00 through 0x21, are checked both as a plain
    // zero-page operand and as the first operand of BBR0, whose zero offset targets 0x8003.
    for (uint8_t z = 0; z < std::size(names); ++z) {
        EXPECT_EQ(names[z], Operand(0x8000, {0x85, z}));
        EXPECT_EQ(std::string(names[z]) + ",+00H;8003H", Operand(0x8000, {0x0F, z, 0x00}));
    }
}

TEST_F(DisassemblerTest, TargetsNearTheTopKeepTheirFifthDigit)
{
    // 0xFFF0 plus 2 plus 0x7F is 0x10071: a target above 0xFFFF is printed in five digits instead
    // of wrapping.
    EXPECT_EQ("+7FH;10071H", Operand(0xFFF0, {0xD0, 0x7F}));
    // The longest line: BBS7 on LcdFrame at 0xFFFE, its last byte wrapped to 0x0000.
    uint32_t length = 0;
    const std::string line = Line(0xFFFE, {0xFF, 0x21, 0x7F}, &length);
    EXPECT_EQ("FFFE-FF 21 7F " + GAP + "BBS7 LcdFrame,+7FH;10080H", line);
    // 52 is the 32 columns before the operand plus the 20 characters of "LcdFrame,+7FH;10080H",
    // where 0xFFFE plus 3 plus 0x7F gives 0x10080.
    EXPECT_EQ(52u, line.size());
    EXPECT_EQ(3u, length);
}

TEST_F(DisassemblerTest, TargetsBelowZeroWrapToTheTop)
{
    // 0x0012 minus 0x80 falls below zero and prints as FF92H, unlike targets above 0xFFFF, which
    // keep their fifth digit.
    EXPECT_EQ("-80H;FF92H", Operand(0x0010, {0xD0, 0x80}));
    // 0x0003 minus 0x10 wraps to FFF3H.
    EXPECT_EQ("80H,-10H;FFF3H", Operand(0x0000, {0x0F, 0x80, 0xF0}));
}

TEST_F(DisassemblerTest, CharBufferFormReadsAPortRegisterAsItStands)
{
    m_chip->ChipMemory[0x0001] = 0xEA;
    char line[DISASSEMBLY_LINE_SIZE];
    // This overload takes the memory array and an address; the check below shows that
    // disassembling the byte at 0x0001, named PA, leaves it as written.
    EXPECT_EQ(1u, DisassembleLine(m_chip->ChipMemory, 0x0001, line));
    EXPECT_EQ("0001-EA       " + GAP + "NOP  ", std::string(line));
    EXPECT_EQ(0xEA, m_chip->ChipMemory[0x0001]);
}

} // namespace
