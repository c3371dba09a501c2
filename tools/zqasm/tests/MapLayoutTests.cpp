// The map's layout, and the symbol reader's view of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "AssembleText.h"
#include "TempFolder.h"
#include "project/SymbolTool.h"
#include "tools/zqasm/MapWriter.h"

namespace {

// ticks is zero page, so LDA ticks takes 2 bytes (8000H-8001H). RTS in the banked section takes 1
// byte at 4000H, and EMPTY never gets anything placed.
const char* const kSource =
    "minus   EQU -2\n"
    "        SECTION DATA\n"
    "        ORG 80H\n"
    "ticks:  DS 2\n"
    "        SECTION EMPTY\n"
    "        SECTION CODE\n"
    "        ORG 8000H\n"
    "Reset:  LDA ticks\n"
    "        BANK 3\n"
    "        SECTION BANKED\n"
    "        ORG 4000H\n"
    "far:    RTS\n";

TEST(MapLayout, SectionsThenAbsolutesSortedByValue)
{
    const zqasm::Assembly a = AssembleText(kSource);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    std::ostringstream map;
    zqasm::WriteMap(map, a, "zqasm map of t.asm");
    // Sections appear in the order they were opened, and EMPTY is left out. END is the last
    // address covered: 80H + 2 - 1 = 81H. Absolutes are sorted by signed value, so -2 comes first,
    // printed as its 32-bit pattern, while the others print as four digits.
    EXPECT_EQ(map.str(),
              "zqasm map of t.asm\n"
              "\n"
              "Section DATA:\n"
              "    0080 BEG_DATA\n"
              "    0081 END_DATA\n"
              "Section CODE:\n"
              "    8000 BEG_CODE\n"
              "    8001 END_CODE\n"
              "Section BANKED:\n"
              "    4000 BEG_BANKED\n"
              "    4000 END_BANKED\n"
              "\n"
              "ABSOLUTES:\n"
              "    FFFFFFFE minus\n"
              "    0080 ticks\n"
              "    4000 far\n"
              "    8000 Reset\n");
}

TEST(MapLayout, SymbolReaderReadsItBack)
{
    const zqasm::Assembly a = AssembleText(kSource);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    std::ostringstream map;
    zqasm::WriteMap(map, a, "zqasm map of t.asm");
    TempFolder folder;
    SymbolTool symbols;
    ASSERT_EQ(symbols.Read(folder.Write("t.map", map.str()).c_str()), SYMBOL_READ_OK);

    // Three sections, because the map never listed EMPTY.
    ASSERT_EQ(symbols.Sections().size(), 3u);
    EXPECT_EQ(symbols.Sections()[0].name, "DATA");
    EXPECT_EQ(symbols.Sections()[0].start, 0x80);
    EXPECT_EQ(symbols.Sections()[0].end, 0x81);
    EXPECT_EQ(symbols.Sections()[2].name, "BANKED");
    int32_t value = 0;
    for (const auto& [name, expected] : {std::pair<const char*, int32_t>{"minus", -2}, {"ticks", 0x80},
                                         {"far", 0x4000}, {"Reset", 0x8000}}) {
        ASSERT_TRUE(symbols.Lookup(name, value)) << name;
        EXPECT_EQ(value, expected) << name;
    }
    // Only the four absolutes count as symbols; the BEG_ and END_ lines do not.
    EXPECT_EQ(symbols.Symbols().size(), 4u);
}

} // namespace
