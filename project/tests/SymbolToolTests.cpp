/*
 * Tests SymbolTool::Read, which reads a linker map. A "Section NAME:" line followed by BEG_NAME
 * and END_NAME values gives a section range, and after "ABSOLUTES:" each value-name pair becomes a
 * symbol. The table cases compare the return code, the sections and the symbol map after one read
 * of a temporary file. Further tests cover Lookup and Clear, reads that add to an existing table,
 * open failures, a null file name, and LabelOf.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "project/SymbolTool.h"

namespace {

using Symbols = std::map<std::string, int32_t>;

// Builds the 150-part name, such as "B_B_...", for the table case that needs it.
std::string Repeat(const std::string& a_text, int a_count)
{
    std::string out;
    for (int i = 0; i < a_count; ++i) out += a_text;
    return out;
}

// Holds only the fields the cases compare, so a whole vector of sections can be checked with one
// EXPECT_EQ.
struct Section {
    std::string name;
    int32_t start;
    int32_t end;
    bool operator==(const Section&) const = default;
};

void PrintTo(const Section& a_s, std::ostream* a_out)
{
    *a_out << '{' << a_s.name << ", " << a_s.start << ", " << a_s.end << '}';
}

struct MapCase {
    const char* what;
    std::string map;
    int code;
    std::vector<Section> sections;
    Symbols symbols;
};

void PrintTo(const MapCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.what;
}

class SymbolMapCases : public testing::TestWithParam<MapCase> {};

TEST_P(SymbolMapCases, ReadsSectionsAndAbsolutes)
{
    const MapCase& c = GetParam();
    TestFolder folder;
    SymbolTool tool;
    EXPECT_EQ(tool.Read(folder.Write("demo.map", c.map).c_str()), c.code) << c.what;
    std::vector<Section> sections;
    // Copies each SymbolSection into a Section so it can be compared with the case's expected
    // list.
    for (const SymbolSection& s : tool.Sections()) sections.push_back(Section{s.name, s.start, s.end});
    EXPECT_EQ(sections, c.sections) << c.what;
    EXPECT_EQ(tool.Symbols(), c.symbols) << c.what;
}

// Text before the first keyword, such as the title line, is passed over. The caption pair is what
// stops the read, and the CODE section found before it is kept.
const std::string kDemoMap =
    "Zq linker map                     page 1\n"
    "\n"
    "Section CODE:\n"
    "  8000 BEG_CODE\n"
    "  9FFF END_CODE\n"
    "\n"
    "ABSOLUTES:\n"
    "  Value Name\n"; // column captions: "Value" is no hexadecimal value

// A bad section line drops that section, as in the label inside CODE. A repeated absolute name
// returns SYMBOL_DUPLICATE_NAME, keeps the first value and stops, so "later" is not added.
// "Section" must open its line and match case exactly. An END with no BEG leaves start at -1. A
// pair cut off by the end of the file is dropped without error.
INSTANTIATE_TEST_SUITE_P(
    Table, SymbolMapCases,
    testing::Values(
        MapCase{"demo", "Section CODE:\n8000 BEG_CODE\n9FFF END_CODE\nABSOLUTES:\n0080 counter\n0081 flags\n",
                SYMBOL_READ_OK, {{"CODE", 0x8000, 0x9FFF}}, {{"counter", 0x80}, {"flags", 0x81}}},
        MapCase{"titles and headings are passed over",
                "Zq linker map page 1\nSections of the program\n\nSection CODE: 8000 BEG_CODE 9FFF END_CODE\n"
                "more words here\nABSOLUTES:\n\t0080\tcounter\n",
                SYMBOL_READ_OK, {{"CODE", 0x8000, 0x9FFF}}, {{"counter", 0x80}}},
        MapCase{"captions after ABSOLUTES: are read as a pair and stop", kDemoMap, SYMBOL_BAD_FORMAT,
                {{"CODE", 0x8000, 0x9FFF}}, {}},
        MapCase{"several sections", "Section ZP:\n0080 BEG_ZP\n00FF END_ZP\nSection CODE:\n8000 BEG_CODE\n9FFF END_CODE\n",
                SYMBOL_READ_OK, {{"ZP", 0x80, 0xFF}, {"CODE", 0x8000, 0x9FFF}}, {}},
        MapCase{"label inside a section", "Section CODE:\n8000 BEG_CODE\n8123 main\n9FFF END_CODE\n",
                SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"same absolute twice",
                "ABSOLUTES:\n0080 counter\n0090 counter\n0091 later\n", SYMBOL_DUPLICATE_NAME, {}, {{"counter", 0x80}}},
        MapCase{"names compare with letter case", "ABSOLUTES:\n0080 counter\n0090 Counter\n", SYMBOL_READ_OK, {},
                {{"Counter", 0x90}, {"counter", 0x80}}},
        MapCase{"Section not first on its line", "  Section CODE:\n8000 BEG_CODE\n", SYMBOL_READ_OK, {}, {}},
        MapCase{"section in lower case", "section CODE:\n8000 BEG_CODE\n9FFF END_CODE\n", SYMBOL_READ_OK, {}, {}},
        MapCase{"section name with _", "Section MY_CODE:\n8000 BEG_MY_CODE\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"section name without colon", "Section CODE\n8000 BEG_CODE\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"value with suffix", "ABSOLUTES:\n0080H counter\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"file ends after a value", "ABSOLUTES:\n0080 counter\n0081", SYMBOL_READ_OK, {}, {{"counter", 0x80}}},
        MapCase{"file ends after Section", "Section", SYMBOL_READ_OK, {}, {}},
        MapCase{"keyword where a name belongs", "ABSOLUTES:\n0080\nABSOLUTES:\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"keyword where a value belongs switches",
                "Section CODE:\n8000 BEG_CODE\nABSOLUTES:\n0080 counter\n", SYMBOL_READ_OK, {}, {{"counter", 0x80}}},
        MapCase{"ABSOLUTES: after absolutes goes on", "ABSOLUTES:\n0080 a\nABSOLUTES:\n0081 b\n", SYMBOL_READ_OK, {},
                {{"a", 0x80}, {"b", 0x81}}},
        MapCase{"other name of the section", "Section CODE:\n8000 BEG_DATA\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"unknown first part", "Section CODE:\n8000 MID_CODE\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"runs of _ count as one", "Section CODE:\n8000 BEG__CODE\n9FFF _END_CODE_\n", SYMBOL_READ_OK,
                {{"CODE", 0x8000, 0x9FFF}}, {}},
        MapCase{"END without BEG", "Section CODE:\n9FFF END_CODE\n", SYMBOL_READ_OK, {{"CODE", -1, 0x9FFF}}, {}},
        MapCase{"after END the reader seeks again", "Section CODE:\n8000 BEG_CODE\n9FFF END_CODE\n1234 x\n",
                SYMBOL_READ_OK, {{"CODE", 0x8000, 0x9FFF}}, {}},
        MapCase{"CR LF line ends", "ABSOLUTES:\r\n0080 counter\r\nSection CODE:\r\n8000 BEG_CODE\r\n9FFF END_CODE\r\n",
                SYMBOL_READ_OK, {{"CODE", 0x8000, 0x9FFF}}, {{"counter", 0x80}}},
        MapCase{"a name of 150 parts", "Section B:\n8000 " + Repeat("B_", 150) + "\n", SYMBOL_BAD_FORMAT, {}, {}},
        MapCase{"empty file", "", SYMBOL_READ_OK, {}, {}}));

// Lookup compares names with letter case. Clear empties both the symbols and the sections.
TEST(SymbolTool, LookupAndClear)
{
    TestFolder folder;
    SymbolTool tool;
    ASSERT_EQ(tool.Read(folder.Write("demo.map", "Section CODE:\n8000 BEG_CODE\n9FFF END_CODE\n"
                                                 "ABSOLUTES:\n0080 counter\n").c_str()),
              SYMBOL_READ_OK);
    int32_t value = 0;
    EXPECT_TRUE(tool.Lookup("counter", value));
    EXPECT_EQ(value, 0x80);
    EXPECT_FALSE(tool.Lookup("COUNTER", value));
    tool.Clear();
    EXPECT_FALSE(tool.Lookup("counter", value));
    EXPECT_TRUE(tool.Sections().empty());
}

// A second Read adds to the table. A name already present keeps its first value, 0x80, and the
// read reports a duplicate.
TEST(SymbolTool, ReadAddsToTheTable)
{
    TestFolder folder;
    SymbolTool tool;
    ASSERT_EQ(tool.Read(folder.Write("a.map", "ABSOLUTES:\n0080 a\n").c_str()), SYMBOL_READ_OK);
    EXPECT_EQ(tool.Read(folder.Write("b.map", "ABSOLUTES:\n0090 a\n").c_str()), SYMBOL_DUPLICATE_NAME);
    ASSERT_EQ(tool.Symbols().size(), 1u);
    EXPECT_EQ(tool.Symbols().at("a"), 0x80);
}

// A missing file and a folder both return SYMBOL_CANNOT_OPEN and add nothing to the table.
TEST(SymbolTool, UnopenableFile)
{
    TestFolder folder;
    SymbolTool tool;
    EXPECT_EQ(tool.Read(folder.At("missing.map").c_str()), SYMBOL_CANNOT_OPEN);
    EXPECT_EQ(tool.Read(folder.Path().c_str()), SYMBOL_CANNOT_OPEN);
    EXPECT_TRUE(tool.Symbols().empty());
}

// A null name must end the process, with output that contains the parameter name.
TEST(SymbolToolDeathTest, NullFileNameStops)
{
    SymbolTool tool;
    EXPECT_DEATH(tool.Read(nullptr), "a_zFileName");
}

} // namespace

// LabelOf uses the nearest symbol at or below the address, followed by a decimal offset when the
// address is past it. 0x803F - 0x8000 = 0x3F gives "Reset+63". An address below every symbol gives
// an empty text. The map lists the symbols out of address order, so the lookup can't rely on file
// order.
TEST(SymbolTool, LabelOfNamesTheNearestSymbolAtOrBelow)
{
    TestFolder folder;
    SymbolTool tool;
    ASSERT_EQ(tool.Read(folder.Write("demo.map", "ABSOLUTES:\n8000 Reset\n8040 ReadKeys\n0080 counter\n").c_str()),
              SYMBOL_READ_OK);
    EXPECT_EQ(tool.LabelOf(0x8043), "ReadKeys+3");
    EXPECT_EQ(tool.LabelOf(0x8040), "ReadKeys");
    EXPECT_EQ(tool.LabelOf(0x803F), "Reset+63");
    EXPECT_EQ(tool.LabelOf(0x0081), "counter+1");
    EXPECT_EQ(tool.LabelOf(0x007F), "");
}
