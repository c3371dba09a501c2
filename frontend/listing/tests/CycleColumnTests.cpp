// The listing's cycle column: each line's cycles from the profile before its text, on the
// first of the lines that share an address, and nothing of it while it is off.
#include <gtest/gtest.h>

#include "debug/CycleProfile.h"
#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

const std::vector<SourceLine> PROGRAM = {
    {-1, "   ; start-up code"},          // 0
    {0x8000, " A9 00       LDA #00H"},   // 1
    {0x8002, " 85 80       STA 80H"},    // 2
    {0x8004, " 4C 00 80    JMP 8000H"},  // 3
    {0x8004, "             ; again"},    // 4
};

QString Text(ListingModel& a_model, int a_nItem)
{
    return a_model.data(a_model.index(a_nItem), Qt::DisplayRole).toString();
}

} // namespace

TEST(CycleColumn, ShowsEachLinesCyclesOnTheFirstLineOfItsAddress)
{
    PaneFixture pane;
    ASSERT_TRUE(pane.Load(PROGRAM));
    ListingModel& model = pane.Model();
    const QString plain[] = {Text(model, 0), Text(model, 1), Text(model, 2), Text(model, 3), Text(model, 4)};

    CycleProfile counts;
    counts.CountInstruction(0x8000, 2);
    counts.CountInstruction(0x8000, 2);
    counts.CountInstruction(0x8004, 3);
    counts.CountHalted(1234567); // no line's
    model.SetCycleCounts(&counts);
    const QString blank(ListingModel::CYCLE_COLUMN_WIDTH + 1, QLatin1Char(' '));
    EXPECT_EQ(Text(model, 0), blank + plain[0]);
    EXPECT_EQ(Text(model, 1), "         4 " + plain[1]);
    EXPECT_EQ(Text(model, 2), blank + plain[2]); // never ran
    EXPECT_EQ(Text(model, 3), "         3 " + plain[3]);
    EXPECT_EQ(Text(model, 4), blank + plain[4]); // the same address again

    // Ten digits fill the column.
    counts.CountInstruction(0x8002, 4000000000u);
    counts.CountInstruction(0x8002, 4000000000u);
    EXPECT_EQ(Text(model, 2), "8000000000 " + plain[2]);

    model.SetCycleCounts(nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(model, i), plain[i]) << i;
}
