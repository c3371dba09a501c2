/*
 * Tests WatchList with a symbol table read from a map file written to a temporary folder. The
 * tests cover lookup order, value text forms, the address limit, value formatting, list edits, and
 * lookup again after the map changes. MapFile reuses one SymbolTool, so reloading it shows how a
 * list behaves when the table it points to is emptied and refilled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/watch/WatchList.h"
#include "project/SymbolTool.h"
#include "project/tests/TestFolder.h"

namespace {

// A symbol table read from a map file with the given absolutes ("0080 counter ...").
class MapFile {
public:
    void Load(const std::string& a_strAbsolutes)
    {
        // Wraps the given lines in an absolutes section; the test stops if Read does not succeed.
        std::string path = m_folder.Write("prog.map", "ABSOLUTES:\n" + a_strAbsolutes + "\n");
        // Clearing first means symbols from an earlier Load do not remain.
        symbols.Clear();
        ASSERT_EQ(symbols.Read(path.c_str()), SYMBOL_READ_OK);
    }
    SymbolTool symbols;

private:
    TestFolder m_folder;
};

struct MakeCase {
    const char* name;
    bool invalid;
    uint32_t address;
};

TEST(WatchListTest, MakeWatchItemReadsSymbolsFirstThenValueTexts)
{
    MapFile map;
    // The map includes a symbol at 10000 (beyond the limit) and a symbol named "C0H" that also
    // reads as a number.
    map.Load("0080 counter\n0081 flags\n10000 beyond\n00C1 C0H\n");
    WatchList list(&map.symbols);

    // "0C0H" with a leading zero is not a symbol and reads as 0xC0; "300o" in octal is 192 (0xC0);
    // "Counter" fails both the lookup and the value reading.
    const std::vector<MakeCase> cases = {
        {"counter", false, 0x80},  {"flags", false, 0x81},   {"C0H", false, 0xC1}, // the symbol wins
        {"beyond", true, 0},       {"0C0H", false, 0xC0},    {"0FFFFH", false, 0xFFFF},
        {"255", false, 255},       {"300o", false, 0xC0},    {"1010b", false, 10},
        {"10000H", true, 0},       {"-1", true, 0},          {"12G", true, 0},
        {"1GH", true, 0},          {"", true, 0},            {"Counter", true, 0}, // case matters
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WatchItem item = list.MakeWatchItem(c.name);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.invalid, c.invalid);
        // The address is compared only for valid entries, since an invalid entry's address has no
        // meaning.
        if (!c.invalid) {
            EXPECT_EQ(item.address, c.address);
        }
    }
}

TEST(WatchListTest, WithoutSymbolTableNamesAreValueTexts)
{
    WatchList list;
    // Without a table, "counter" can only be read as a value text, which fails.
    EXPECT_TRUE(list.MakeWatchItem("counter").invalid);
    EXPECT_EQ(list.MakeWatchItem("0C0H").address, 0xC0u);
}

TEST(WatchListTest, ValueTextIsTwoHexDigitsAndLowerCaseH)
{
    std::vector<uint8_t> memory(0x10000, 0);
    memory[0xC0] = 0x0A;
    memory[0xFFFF] = 0xFE;
    // Items are built with brace initialisation in field order: name, invalid, address.
    EXPECT_EQ(WatchValueText({"0C0H", false, 0xC0}, memory.data()), "0Ah");
    EXPECT_EQ(WatchValueText({"x", false, 0xFFFF}, memory.data()), "FEh");
    EXPECT_EQ(WatchValueText({"12G", true, 0}, memory.data()), "Error Input");
}

TEST(WatchListTest, AddRemoveReplaceKeepOrder)
{
    WatchList list;
    for (const char* name : {"1", "2", "3", "4"}) list.Add(name);
    // Removing index 1 drops "2" and leaves 1, 3, 4; Replace then turns entry 0 into an invalid
    // "12G".
    list.Remove(1);
    list.Remove(9); // out of range: nothing
    list.Replace(0, "12G");
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).name, "12G");
    EXPECT_TRUE(list.At(0).invalid);
    EXPECT_EQ(list.At(1).address, 3u);
    EXPECT_EQ(list.At(2).address, 4u);
}

TEST(WatchListTest, UpdateWatchAddressesFollowsTheNewMapAndKeepsNames)
{
    MapFile map;
    map.Load("0080 counter\n");
    WatchList list(&map.symbols);
    list.Add("counter");
    list.Add("later");
    list.Add("0C0H");
    // "later" is not in the first map.
    ASSERT_TRUE(list.At(1).invalid);

    map.Load("0090 counter\n0091 later\n");
    // Refilling the table alone leaves the stored addresses untouched until UpdateWatchAddresses
    // is called.
    EXPECT_EQ(list.At(0).address, 0x80u) << "a new map alone changes nothing";

    list.UpdateWatchAddresses();
    EXPECT_EQ(list.At(0).name, "counter");
    EXPECT_EQ(list.At(0).address, 0x90u);
    EXPECT_FALSE(list.At(1).invalid);
    EXPECT_EQ(list.At(1).address, 0x91u);
    EXPECT_EQ(list.At(2).address, 0xC0u);

    // The new map has no "counter", so that entry becomes invalid.
    map.Load("0092 other\n");
    list.UpdateWatchAddresses();
    EXPECT_TRUE(list.At(0).invalid) << "a symbol that left the map";
}

} // namespace
