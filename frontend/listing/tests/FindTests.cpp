// Find and Find Next over the listing lines: the lines they select, their results, and
// where Find Next starts again after running out.
#include <gtest/gtest.h>

#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

const std::vector<SourceLine> PROGRAM = {
    {-1, "   ; LDA in the header"}, // 0
    {0x8000, " A9 00   LDA #00H"},  // 1
    {0x8002, " 85 80   STA 80H"},   // 2
    {0x8004, " A5 80   LDA 80H"},   // 3
    {0x8006, " 60      RTS ; lda"}, // 4
};

struct Step {
    const char* find; // the Find text, or null for Find Next
    bool found;
    int selectedLine; // the listing line selected afterwards, -1 for none
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& a_s, std::ostream* a_os)
{
    *a_os << a_s.name;
}

class FindTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(FindTest, FollowsTheSearchState)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load(PROGRAM));
    int n = 0;
    for (const Step& step : GetParam().steps) {
        const bool found = step.find != nullptr ? f.pane->FindText(QString::fromLatin1(step.find))
                                                : f.pane->FindNextText();
        EXPECT_EQ(found, step.found) << "step " << n;
        const int selected = f.SelectedItem();
        EXPECT_EQ(selected < 0 ? -1 : f.Model().LineOfItem(selected), step.selectedLine) << "step " << n;
        ++n;
    }
}

const Step NEXT_FOUND_1 = {nullptr, true, 1};

INSTANTIATE_TEST_SUITE_P(
    Listing, FindTest,
    ::testing::Values(
        // Through every line with LDA; after the last, "not found" once, then on from line 1.
        Sequence{"WalksAndStartsOverAfterLine0",
                 {{"LDA", true, 0}, {nullptr, true, 1}, {nullptr, true, 3}, {nullptr, false, 3}, NEXT_FOUND_1,
                  {nullptr, true, 3}}},
        // Find Next before any Find: not found, and the next one searches from line 1.
        Sequence{"NextBeforeFind", {{nullptr, false, -1}, NEXT_FOUND_1}},
        // A failed Find keeps the selection; Find Next then fails once without searching.
        Sequence{"FailedFind",
                 {{"STA", true, 2}, {"XYZ", false, 2}, {nullptr, false, 2}, {nullptr, false, 2}, {"LDA", true, 0}}},
        // Exact and case-sensitive.
        Sequence{"CaseSensitive", {{"lda", true, 4}, {nullptr, false, 4}, {"LDA 80H", true, 3}, {"ldA", false, 3}}}),
    [](const ::testing::TestParamInfo<Sequence>& a_info) { return std::string(a_info.param.name); });

TEST(Find, SelectsTheLinesItemBesideAnInsertedPcLineAndShowsIt)
{
    std::vector<SourceLine> program;
    for (int i = 0; i < 300; ++i) program.push_back({0x8000 + 2 * i, i == 280 ? " 60 RTS" : " EA NOP"});
    PaneFixture f;
    ASSERT_TRUE(f.Load(program));
    f.pane->show();
    f.SetPc(0x8000 + 2 * 5 + 1); // inserted after line 5

    ASSERT_TRUE(f.pane->FindText("RTS"));
    EXPECT_EQ(f.SelectedItem(), 281);
    EXPECT_EQ(f.ItemText(281), "8230 60 RTS");
    const QRect shown = f.List().visualRect(f.List().currentIndex());
    EXPECT_TRUE(f.List().viewport()->rect().contains(shown.topLeft()));
    EXPECT_TRUE(f.List().viewport()->rect().contains(shown.bottomLeft()));
}

} // namespace
