// The trace face: which range it paints, the PC line in yellow, the follow rule, short
// windows and instructions that run past the top of memory.
#include <gtest/gtest.h>

#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

constexpr uint16_t TOP = 0x8000;
const QColor YELLOW(255, 255, 0);

class TraceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (uint32_t a = TOP; a < TOP + 0x100; ++a) f.GetChip().ChipMemory[a] = 0xEA; // NOP: one byte each
        h = TestFont().lineHeight;
        f.pane->show();
    }
    CTraceView& Trace() { return *f.pane->TraceView(); }
    // The pane (and so the trace face) a_nLines lines and half a line high.
    void SetLines(int a_nLines) { f.pane->resize(500, a_nLines * h + h / 2); }
    void SetTop(uint16_t a_address)
    {
        f.GetChip().Cpu.PC = a_address;
        f.pane->SetTracePc();
    }
    // Paints once; the line drawn in yellow (it must cover exactly that line's cell and
    // start at x = 20), or -1.
    int PaintAndFindYellowLine()
    {
        const QImage image = Trace().grab().toImage();
        const std::vector<int> rows = RowsWithColour(image, YELLOW);
        if (rows.empty()) return -1;
        const int line = rows.front() / h;
        EXPECT_EQ(rows.front(), line * h);
        EXPECT_EQ(int(rows.size()), std::min(h, image.height() - line * h));
        EXPECT_EQ(rows.back() - rows.front() + 1, int(rows.size()));
        int left = 0;
        while (left < image.width() && QColor(image.pixel(left, rows.front())) != YELLOW) ++left;
        EXPECT_EQ(left, CTraceView::TEXT_LEFT);
        return line;
    }

    PaneFixture f;
    int h = 0;
};

TEST_F(TraceViewTest, PaintsNothingBeforeTheFirstRefresh)
{
    SetLines(10);
    f.GetChip().Cpu.PC = TOP;
    EXPECT_EQ(Trace().Top(), -1);
    const QImage image = Trace().grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white));
    }
    SetTop(TOP);
    EXPECT_EQ(PaintAndFindYellowLine(), 0);
}

struct FollowCase {
    int pcOffset;        // PC - top when the view paints
    int line;            // the yellow line of that paint
    int topOffset;       // m_nTop - TOP after it
    bool follow;         // m_bFollow after it
    int nextTopOffset;   // m_nTop - TOP after one more paint
};

void PrintTo(const FollowCase& a_c, std::ostream* a_os)
{
    *a_os << "PC at top + " << a_c.pcOffset;
}

class FollowTest : public TraceViewTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTest, KeepsTheRangeWhilePcIsWellInside)
{
    const FollowCase c = GetParam();
    SetLines(10);
    SetTop(TOP);
    f.GetChip().Cpu.PC = uint16_t(TOP + c.pcOffset);

    EXPECT_EQ(PaintAndFindYellowLine(), c.line);
    EXPECT_EQ(Trace().Top(), TOP + c.topOffset);
    EXPECT_EQ(Trace().Follow(), c.follow);
    PaintAndFindYellowLine();
    EXPECT_EQ(Trace().Top(), TOP + c.nextTopOffset);
}

INSTANTIATE_TEST_SUITE_P(Trace, FollowTest,
                         ::testing::Values(FollowCase{0, 0, 0, false, 0}, FollowCase{7, 7, 0, false, 0},
                                           FollowCase{8, 8, 0, true, 8},   // the last two full lines:
                                           FollowCase{9, 9, 0, true, 9},   // the next paint follows PC
                                           FollowCase{10, 0, 10, false, 10}, // only the partial line
                                           FollowCase{-1, 0, -1, false, -1})); // above the range

TEST_F(TraceViewTest, ShortWindowStartsAtPc)
{
    f.pane->resize(500, h - 1);
    SetTop(TOP);
    f.GetChip().Cpu.PC = TOP + 3;
    EXPECT_EQ(PaintAndFindYellowLine(), 0);
    EXPECT_EQ(Trace().Top(), TOP + 3);
}

TEST_F(TraceViewTest, InstructionsWrapAtTheTopOfMemoryAsPcDoes)
{
    Chip& chip = f.GetChip();
    chip.ChipMemory[0xFFFE] = 0x4C; // JMP abs: its bytes are FFFEH, FFFFH and 0000H
    chip.ChipMemory[0x0001] = 0xEA;
    SetLines(10);
    SetTop(0xFFFE);
    chip.Cpu.PC = 0x0001; // the instruction after it
    EXPECT_EQ(PaintAndFindYellowLine(), 1);
    EXPECT_EQ(Trace().Top(), 0xFFFE);
}

TEST_F(TraceViewTest, LocatePcAndSetTracePcMoveTheTopToPc)
{
    SetLines(10);
    f.GetChip().Cpu.PC = TOP + 5;
    f.pane->LocatePc();
    EXPECT_EQ(Trace().Top(), TOP + 5);
    f.GetChip().Cpu.PC = TOP + 9;
    f.pane->SetTracePc();
    EXPECT_EQ(Trace().Top(), TOP + 9);
    EXPECT_EQ(PaintAndFindYellowLine(), 0);
}

} // namespace
