// Numbers, values, data directives, EQU, sections, banks and INCLUDE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssembleText.h"

namespace {

// Records a failure without stopping the test and returns the placed code bytes.
std::vector<uint8_t> Bytes(const std::string& a_source)
{
    const zqasm::Assembly a = AssembleText(a_source);
    EXPECT_TRUE(a.Ok()) << a_source << "\n" << JoinedErrors(a);
    return CodeBytes(a);
}

TEST(Syntax, NumbersInTheValueTextForms)
{
    // The rows cover H, B and O suffixes in either case, a hex number without a leading 0, and a
    // leading zero that stays decimal. A quoted ';' is a character, not the start of the trailing
    // comment.
    struct Row {
        const char* value;
        uint8_t byte;
    } rows[] = {
        {"0FFh", 0xFF}, {"FFH", 0xFF}, {"1BH", 0x1B}, {"101B", 0x05}, {"1010b", 0x0A},
        {"17O", 0x0F}, {"17o", 0x0F}, {"255", 0xFF}, {"007", 0x07}, {"'A'", 0x41},
        {"';'", 0x3B},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Bytes(std::string(" DB ") + row.value + " ; comment"), std::vector<uint8_t>{row.byte}) << row.value;
    }
}

TEST(Syntax, ValuesWithSumsBytesAndHere)
{
    const char* source =
        "        ORG 9000H\n"
        "msg:    DB <msg, >msg, <msg+1, >msg+100H, 1+<msg, -1, 5-7+3\n"
        "        DW $, msg-1, -2\n";
    // With msg = 9000H: < and > take the low and high byte of the whole sum, so >msg+100H is 91H
    // rather than 90H. 5-7+3 is worked left to right to give 1. $ on the DW line is 9007H, and
    // every word is stored low byte first.
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{0x00, 0x90, 0x01, 0x91, 0x01, 0xFF, 0x01,
                                                   0x07, 0x90, 0xFF, 0x8F, 0xFE, 0xFF}));
}

TEST(Syntax, StringsWithEscapes)
{
    EXPECT_EQ(Bytes(" DB \"a;b\", \"\\\"\\\\\\n\\0\", 0"),
              (std::vector<uint8_t>{'a', ';', 'b', '"', '\\', '\n', 0, 0}));
}

TEST(Syntax, EquatesMayNameWhatFollows)
{
    const char* source =
        "size    EQU last-first\n"
        "        ORG 8000H\n"
        "        LDA #size\n"
        "first:  DB 1, 2, 3\n"
        "last:\n";
    // The forward EQU resolves to 3 and is used as immediate data.
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{0xA9, 0x03, 1, 2, 3}));
}

TEST(Syntax, ReservedSpaceMovesOnWithoutBytes)
{
    // var covers 80H-82H and next is 83H, so LDA next is the 2-byte zero-page form A5 83.
    const zqasm::Assembly a = AssembleText(" ORG 80H\nvar: DS 3\nnext: DS 1\n ORG 8000H\n LDA next\n");
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    EXPECT_EQ(CodeBytes(a), (std::vector<uint8_t>{0xA5, 0x83}));
    EXPECT_EQ(a.listing[1].address, 0x80);
}

TEST(Syntax, LabelsOnOrgLinesNameTheNewAddress)
{
    // A label on an ORG line takes the new address (9000H), not the address before the ORG.
    const zqasm::Assembly a = AssembleText("there: ORG 9000H\n NOP\n");
    ASSERT_TRUE(a.Ok());
    ASSERT_EQ(a.symbols.size(), 1u);
    EXPECT_EQ(a.symbols[0].value, 0x9000);
}

TEST(Syntax, BanksPlaceTheWindowInTheImage)
{
    // CPU 8000H-FFFFH is image 38000H-3FFFFH, and a bank's 4000H window lands at n * 4000H. That
    // makes bank 15's 7FFFH the same image byte as CPU FFFFH, which the later ORG 0FFFCH does not
    // reach.
    const char* source =
        "        NOP\n"
        "        BANK 2\n"
        "        ORG 4000H\n"
        "        DB 22H\n"
        "        BANK 15\n"
        "        ORG 7FFFH\n"
        "        DB 0FFH-1\n"
        "        ORG 0FFFCH\n"
        "        DW 8000H\n";
    const zqasm::Assembly a = AssembleText(source);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    const std::vector<uint8_t>& image = a.image.Bytes();
    EXPECT_EQ(image[0x38000], 0xEA) << "CPU 8000H is image offset 38000H";
    EXPECT_EQ(image[0x8000], 0x22) << "bank 2, CPU 4000H";
    EXPECT_EQ(image[0x3FFFF], 0xFE) << "bank 15 is the fixed ROM's upper half";
    EXPECT_EQ(image[0x3FFFC], 0x00);
    EXPECT_EQ(image[0x3FFFD], 0x80);
    EXPECT_EQ(image[0x38001], 0xFF) << "bytes no line placed";
    EXPECT_TRUE(a.image.BankUsed(2));
    EXPECT_FALSE(a.image.BankUsed(1));
}

TEST(Syntax, SectionsCoverWhatIsPlacedOrReservedWhileTheyAreCurrent)
{
    // A's start and end are the lowest and highest addresses over both of its stretches (8000H and
    // 8100H). B picks up at 8101H, after the NOP, and its 10H bytes end at 8110H.
    const char* source =
        "        SECTION A\n"
        "        ORG 8100H\n"
        "        NOP\n"
        "        SECTION B\n"
        "        DS 10H\n"
        "        SECTION A\n"
        "        ORG 8000H\n"
        "        DW 0\n";
    const zqasm::Assembly a = AssembleText(source);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    ASSERT_EQ(a.sections.size(), 2u);
    EXPECT_EQ(a.sections[0].name, "A");
    EXPECT_EQ(a.sections[0].start, 0x8000u);
    EXPECT_EQ(a.sections[0].end, 0x8100u);
    EXPECT_EQ(a.sections[1].start, 0x8101u);
    EXPECT_EQ(a.sections[1].end, 0x8110u);
}

TEST(Syntax, IncludedLinesFollowTheirIncludeLineInTheListing)
{
    // b.inc is found next to the file that includes it, in lib/. The default origin is 8000H, so
    // JSR sub encodes as 20 00 80.
    const zqasm::Assembly a = AssembleFiles({{"t.asm", " INCLUDE \"lib/a.inc\"\nmain: JSR sub\n"},
                                             {"lib/a.inc", " INCLUDE \"b.inc\"\n"},
                                             {"lib/b.inc", "sub: RTS\n"}});
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    ASSERT_EQ(a.listing.size(), 4u);
    std::vector<std::pair<int, int>> depthAndLine;
    for (const zqasm::ListingLine& l : a.listing) depthAndLine.emplace_back(l.depth, l.number);
    EXPECT_EQ(depthAndLine, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {0, 2}}));
    EXPECT_EQ(CodeBytes(a), (std::vector<uint8_t>{0x60, 0x20, 0x00, 0x80}));
}

} // namespace
