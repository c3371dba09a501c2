// The per-symbol table of a cycle profile and its CSV form.
#include "debug/ProfileTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "debug/CycleProfile.h"

namespace {

// Counts straight into a profile: one instruction of a_cycles at each address.
CycleProfile Counted(std::initializer_list<std::pair<uint16_t, uint32_t>> a_steps)
{
    CycleProfile profile;
    for (const auto& [pc, cycles] : a_steps) profile.CountInstruction(pc, cycles);
    return profile;
}

} // namespace

TEST(ProfileTableTest, RangesRunToTheNextSymbolWithTheRestInNoSymbolAndHalted)
{
    // Traced by range: 7FFFH lies below Main and goes to "(no symbol)", and 8000H and 800FH give
    // Main 2 instructions and 5 cycles. 8010H goes to Alias, which comes before Sub by name. The
    // interrupt entry at 9000H plus FFFFH give Isr 7 + 6 = 13 cycles.
    CycleProfile profile = Counted({{0x7FFF, 4}, {0x8000, 2}, {0x800F, 3}, {0x8010, 5}, {0xFFFF, 6}});
    profile.CountCall(0x8010);
    profile.CountCall(0x8010);
    // The expected rows count this entry as Isr's one call.
    profile.CountInterruptEntry(0x9000, 7);
    profile.CountHalted(100);
    // Two names at one address: the first by name names the range; an address outside
    // the address space names nothing.
    const std::map<std::string, int32_t> symbols{
        {"Main", 0x8000}, {"Alias", 0x8010}, {"Sub", 0x8010}, {"Isr", 0x9000}, {"Far", 0x10000}};

    const std::vector<ProfileRow> rows = BuildProfileTable(profile, symbols);
    // There are five rows: Sub loses its address to Alias, and Far at 10000H starts no range.
    ASSERT_EQ(rows.size(), 5u);
    struct Expected {
        const char* symbol;
        int32_t address;
        uint64_t calls, instructions, cycles;
    };
    // Halted's 100 cycles come first, and Main and Alias tie at 5, so the lower address, 8000H,
    // goes first.
    const Expected expected[] = {
        {PROFILE_HALTED, -1, 0, 0, 100},
        {"Isr", 0x9000, 1, 1, 13}, // 7 to enter, 6 at FFFFH
        {"Main", 0x8000, 0, 2, 5}, // equal cycles: the lower address first
        {"Alias", 0x8010, 2, 1, 5},
        {PROFILE_NO_SYMBOL, -1, 0, 1, 4},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].symbol, expected[i].symbol);
        EXPECT_EQ(rows[i].address, expected[i].address);
        EXPECT_EQ(rows[i].calls, expected[i].calls);
        EXPECT_EQ(rows[i].instructions, expected[i].instructions);
        EXPECT_EQ(rows[i].cycles, expected[i].cycles);
    }
}

TEST(ProfileTableTest, WithoutAMapEverythingIsOneRow)
{
    const CycleProfile profile = Counted({{0x0000, 2}, {0x8000, 3}, {0xFFFF, 4}});
    // With no symbols, every address falls in "(no symbol)", giving 3 instructions and 2 + 3 + 4 =
    // 9 cycles. The halted row has no cycles and is dropped.
    const std::vector<ProfileRow> rows = BuildProfileTable(profile, {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].symbol, PROFILE_NO_SYMBOL);
    EXPECT_EQ(rows[0].instructions, 3u);
    EXPECT_EQ(rows[0].cycles, 9u);
}

TEST(ProfileTableTest, CountsBeyondThirtyTwoBitsAddUp)
{
    CycleProfile profile;
    // Three halts of FFFFFFFFH cycles each sum past 32 bits, so the halted row leads, ahead of
    // Main's 3.
    for (int i = 0; i < 3; ++i) profile.CountHalted(0xFFFFFFFFu);
    profile.CountInstruction(0x8000, 3);
    const std::vector<ProfileRow> rows = BuildProfileTable(profile, {{"Main", 0x8000}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cycles, 3 * uint64_t(0xFFFFFFFFu));
    EXPECT_EQ(profile.TotalCycles(), 3 * uint64_t(0xFFFFFFFFu) + 3);
}

TEST(ProfileTableTest, CsvHasAHeaderOneLineARowAndSharesOfTheTotal)
{
    const CycleProfile profile = Counted({{0x8000, 3}, {0x8010, 1}});
    // Shares are of the rows' total of 4: Main's 3 is 75.00 and the quoted name's 1 is 25.00.
    const std::vector<ProfileRow> rows =
        BuildProfileTable(profile, {{"Main", 0x8000}, {"odd,\"name\"", 0x8010}});
    EXPECT_EQ(FormatProfileCsv(rows), "symbol,calls,instructions,cycles,share\n"
                                      "Main,0,1,3,75.00\n"
                                      "\"odd,\"\"name\"\"\",0,1,1,25.00\n");
    // An empty list of rows gives only the header.
    EXPECT_EQ(FormatProfileCsv({}), "symbol,calls,instructions,cycles,share\n");
    ProfileRow row;
    row.cycles = 1;
    // 1 of 3 is 33.33 to two decimals, and a zero total gives 0.00 instead of dividing.
    EXPECT_EQ(FormatProfileShare(row, 3), "33.33");
    EXPECT_EQ(FormatProfileShare(row, 0), "0.00");
}

TEST(ProfileTableTest, WriteProfileCsvWritesTheFileOrTellsTheFailure)
{
    const CycleProfile profile = Counted({{0x8000, 3}});
    const std::vector<ProfileRow> rows = BuildProfileTable(profile, {{"Main", 0x8000}});
    const std::string path = testing::TempDir() + "/profile_table_test.csv";
    ASSERT_EQ(WriteProfileCsv(path, rows), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), FormatProfileCsv(rows));
    std::remove(path.c_str());

    // A path inside a folder that does not exist makes the write fail with a nonzero result.
    EXPECT_NE(WriteProfileCsv(testing::TempDir() + "/no/such/folder/p.csv", rows), 0);
}
