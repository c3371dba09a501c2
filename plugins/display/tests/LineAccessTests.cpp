// Line-buffer accesses through register 6 in each of the eight modes: the cell is
// page × 80 + column, columns 80-127 hold nothing (reads 0xFF, writes dropped) but the
// column still moves.
#include <gtest/gtest.h>

#include "plugins/display/tests/AccessScript.h"
#include "plugins/display/tests/QvTestEnvironment.h"

namespace {

class LineAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(LineAccess, FollowsTheMode)
{
    const AccessCase& c = GetParam();
    QvController& qv = FreshController();
    qv.LineBuffer().fill(0);
    // The before cells are set after zeroing, so the buffer holds only what the case names.
    for (const auto& [cell, value] : c.before) qv.LineBuffer()[cell] = value;
    // The control byte sets both the mode and the page, and the cell used is page × 80 + column;
    // control 0x41 with column 10 uses cell 90.
    qv.Write(0x30, c.control);
    qv.Write(0x35, uint8_t(c.start));
    ASSERT_EQ(qv.Column(), c.start);
    // The expected end state is a copy of the buffer with the after cells applied, so the
    // whole-buffer comparison catches a write to any cell that is not listed.
    const std::array<uint8_t, QV_LINE_BUFFER_SIZE> untouched = [&] {
        std::array<uint8_t, QV_LINE_BUFFER_SIZE> cells = qv.LineBuffer();
        for (const auto& cell : c.after) cells[cell.first] = cell.second;
        return cells;
    }();
    // The column keeps moving past 79 although those columns store nothing. In mode 6 from column
    // 100, bit 6 is dropped before doubling: 100 → 36 → 72, then 72 → 8 → 16.
    CheckSteps(qv, 0x36, c, &QvController::Column);
    // The cells named change as stated, and no other cell changes.
    EXPECT_EQ(qv.LineBuffer(), untouched);
}

// Page 2 starts at cell 160, page 3 at 240, page 1 at 80.
INSTANTIATE_TEST_SUITE_P(
    Modes, LineAccess,
    ::testing::Values(
        AccessCase{"Mode0WritesInPlace", 0x02, 5, {},
                   {{'W', 0x11, 5, false}, {'R', 0xFF, 5, false}, {'W', 0x22, 5, false}}, {{165, 0x22}}},
        AccessCase{"Mode1ReadsInPlace", 0x13, 79, {{319, 0x44}},
                   {{'R', 0x44, 79, false}, {'R', 0x44, 79, false}, {'W', 0x11, 79, false}}, {}},
        AccessCase{"Mode2WritesAndWrapsAt128", 0x21, 126, {},
                   {{'W', 1, 127, false}, {'W', 2, 0, false}, {'W', 3, 1, false}, {'W', 4, 2, false}},
                   {{80, 3}, {81, 4}}},
        AccessCase{"Mode2ColumnsFrom80StoreNothing", 0x20, 79, {},
                   {{'W', 0x71, 80, false}, {'W', 0x72, 81, false}}, {{79, 0x71}}},
        AccessCase{"Mode3ReadsAndMovesOnPast80", 0x30, 78, {{78, 0x0A}, {79, 0x0B}},
                   {{'R', 0x0A, 79, false}, {'R', 0x0B, 80, false}, {'R', 0xFF, 81, false},
                    {'W', 0x99, 81, false}},
                   {}},
        AccessCase{"Mode4ReadThenWrite", 0x41, 10, {{90, 0x5A}, {91, 0x5B}},
                   {{'W', 0x99, 10, false}, {'R', 0x5A, 10, true}, {'R', 0xFF, 10, true},
                    {'W', 0xA5, 11, false}, {'R', 0x5B, 11, true}},
                   {{90, 0xA5}}},
        AccessCase{"Mode4BeyondColumn80MovesButStoresNothing", 0x40, 100, {},
                   {{'R', 0xFF, 100, true}, {'W', 0x12, 101, false}}, {}},
        AccessCase{"Mode5WriteThenRead", 0x52, 0, {},
                   {{'R', 0xFF, 0, true}, {'W', 0x61, 0, false}, {'W', 0x99, 0, false},
                    {'R', 0x61, 1, true}, {'W', 0x62, 1, false}},
                   {{160, 0x61}, {161, 0x62}}},
        AccessCase{"Mode6WritesAndDoubles", 0x60, 3, {},
                   {{'W', 0x0A, 6, false}, {'W', 0x0B, 12, false}, {'R', 0xFF, 12, false}},
                   {{3, 0x0A}, {6, 0x0B}}},
        AccessCase{"Mode6BeyondColumn80DropsBit6AndStoresNothing", 0x60, 100, {},
                   {{'W', 0x0C, 72, false}, {'W', 0x0D, 16, false}}, {{72, 0x0D}}},
        AccessCase{"Mode7ReadsAndDoubles", 0x73, 3, {{243, 0x13}, {246, 0x16}},
                   {{'R', 0x13, 6, false}, {'R', 0x16, 12, false}, {'W', 0x99, 12, false}}, {}}),
    CaseName);

} // namespace
