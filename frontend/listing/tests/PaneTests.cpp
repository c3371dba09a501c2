// The listing pane's two faces: which one is shown when, and that both fill the pane.
#include <gtest/gtest.h>

#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

bool TraceShown(PaneFixture& a_f)
{
    return !a_f.pane->TraceView()->isHidden();
}

TEST(Pane, StartsWithTheTraceFace)
{
    PaneFixture f;
    EXPECT_FALSE(f.pane->IsListingShown());
    EXPECT_TRUE(f.pane->ListView()->isHidden());
    EXPECT_TRUE(TraceShown(f));
}

TEST(Pane, ShowsTheListingWhenOneWasRead)
{
    PaneFixture f;
    f.pane->show();
    ASSERT_TRUE(f.Load({{0x8000, " EA NOP"}, {0x8001, " 60 RTS"}}));
    EXPECT_TRUE(f.pane->IsListingShown());
    EXPECT_TRUE(f.List().isVisible());
    EXPECT_FALSE(TraceShown(f));
    EXPECT_EQ(f.Model().rowCount(), 2);

    // A project load: the trace face first, then the result of each listing entry.
    f.pane->ShowTrace();
    EXPECT_FALSE(f.pane->IsListingShown());
    EXPECT_TRUE(f.pane->TraceView()->isVisible());
    f.pane->ListingLoaded(f.lines, false);
    EXPECT_FALSE(f.pane->IsListingShown());
    EXPECT_TRUE(TraceShown(f));
    EXPECT_EQ(f.Model().rowCount(), 2); // the count follows the lines either way
    f.pane->ListingLoaded(f.lines, true);
    EXPECT_TRUE(f.pane->IsListingShown());
}

TEST(Pane, UnreadableListingKeepsTheTraceFace)
{
    PaneFixture f;
    EXPECT_FALSE(f.Load({})); // a file without line 1
    EXPECT_FALSE(f.pane->IsListingShown());
    EXPECT_TRUE(TraceShown(f));
    EXPECT_EQ(f.Model().rowCount(), 0);
}

TEST(Pane, BothFacesFillThePane)
{
    PaneFixture f;
    f.pane->show();
    f.pane->resize(333, 222);
    EXPECT_EQ(f.pane->ListView()->geometry(), QRect(0, 0, 333, 222));
    EXPECT_EQ(f.pane->TraceView()->geometry(), QRect(0, 0, 333, 222));
}

TEST(Pane, LocatePcMarksTheListingAndSetTracePcLeavesIt)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load({{0x8000, " EA NOP"}, {0x8001, " 60 RTS"}}));
    f.SetPc(0x8001);
    EXPECT_EQ(f.List().PcLine(), 1);
    f.GetChip().Cpu.PC = 0x8000;
    f.pane->SetTracePc();
    EXPECT_EQ(f.List().PcLine(), 1);
    EXPECT_EQ(f.pane->TraceView()->Top(), 0x8000);
}

} // namespace
