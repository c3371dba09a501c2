// The program counter's line in the listing: where it is located, the inserted
// disassembled line, the red item, tab expansion and scrolling the PC into view.
#include <gtest/gtest.h>

#include <QBrush>

#include "cpu/Disassembler.h"
#include "frontend/listing/PcContext.h"
#include "frontend/listing/tests/ListingTestSupport.h"

namespace {

const std::vector<SourceLine> PROGRAM = {
    {-1, "   ; start-up code"},          // 0
    {0x8000, " A9 00       LDA #00H"},   // 1
    {0x8002, " 85 80       STA 80H"},    // 2
    {0x8004, " 01 02 03 04 DB 1,2,3,4"}, // 3: data, 8004H-8007H
    {-1, "   loop:"},                    // 4
    {0x8008, " 4C 00 80    JMP 8000H"},  // 5
    {0x8008, "             ; again"},    // 6
    {0x9000, " 60          RTS"},        // 7
};

// 300 two-byte instructions from 8000H on: more lines than the pane shows.
std::vector<SourceLine> LongProgram()
{
    std::vector<SourceLine> program;
    for (int i = 0; i < 300; ++i) program.push_back({0x8000 + 2 * i, " A9 00       LDA #00H"});
    return program;
}

QVariant Background(ListingModel& a_model, int a_nItem)
{
    return a_model.data(a_model.index(a_nItem), Qt::BackgroundRole);
}

struct PcCase {
    uint16_t pc;
    int line;
    bool inserted;
};

void PrintTo(const PcCase& a_c, std::ostream* a_os)
{
    *a_os << "PC " << std::hex << a_c.pc;
}

class PcLineTest : public ::testing::TestWithParam<PcCase> {};

TEST_P(PcLineTest, LocatesTheLineAndShowsItRed)
{
    const PcCase c = GetParam();
    PaneFixture f;
    ASSERT_TRUE(f.Load(PROGRAM));
    f.GetChip().ChipMemory[c.pc] = 0xA9; // something to disassemble: LDA #
    f.GetChip().ChipMemory[uint16_t(c.pc + 1)] = 0x5A;
    f.SetPc(c.pc);

    EXPECT_EQ(f.List().PcLine(), c.line);
    EXPECT_EQ(f.List().IsPcLineInserted(), c.inserted);
    const int lineCount = int(PROGRAM.size());
    ASSERT_EQ(f.Model().rowCount(), lineCount + (c.inserted ? 1 : 0));

    const int pcItem = c.inserted ? c.line + 1 : c.line;
    for (int item = 0; item < f.Model().rowCount(); ++item) {
        const QVariant background = Background(f.Model(), item);
        if (item == pcItem) {
            ASSERT_TRUE(background.isValid());
            EXPECT_EQ(background.value<QBrush>().color(), QColor(255, 0, 0));
            EXPECT_EQ(f.Model().data(f.Model().index(item), Qt::ForegroundRole).value<QBrush>().color(),
                      QColor(Qt::black));
        } else {
            EXPECT_FALSE(background.isValid()) << "item " << item;
        }
    }

    std::string disassembly;
    DisassembleLine(f.GetChip(), c.pc, disassembly);
    if (c.inserted) {
        EXPECT_EQ(f.ItemText(pcItem), QString::fromStdString(disassembly));
        EXPECT_EQ(f.Model().LineOfItem(pcItem), -1);
    } else {
        EXPECT_NE(f.ItemText(pcItem), QString::fromStdString(disassembly));
    }
    // Every listing line is still there.
    EXPECT_EQ(f.ItemText(f.Model().ItemOfLine(lineCount - 1)), "9000 60          RTS");
    for (int line = 0; line < lineCount; ++line) {
        EXPECT_EQ(f.ItemText(f.Model().ItemOfLine(line)), QString::fromStdString(f.Model().LineText(line)));
    }
}

INSTANTIATE_TEST_SUITE_P(Listing, PcLineTest,
                         ::testing::Values(PcCase{0x8000, 1, false},  // on a line of its own
                                           PcCase{0x8002, 2, false},
                                           PcCase{0x8006, 3, true},   // inside the data block
                                           PcCase{0x8008, 5, false},  // the first of two lines
                                           PcCase{0x8009, 5, true},   // equal distance: the first
                                           PcCase{0xFFFF, 7, true},   // past the last address
                                           PcCase{0x7000, 0, true})); // below all: an address-less line

TEST(PcLine, MovesWithPcAndTheSelectionKeepsItsListingLine)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load(PROGRAM));
    f.List().selectionModel()->setCurrentIndex(f.Model().index(5), QItemSelectionModel::ClearAndSelect);

    struct Step {
        uint16_t pc;
        int rows;
        int pcItem;
    };
    for (const Step& step : {Step{0x8006, 9, 4}, Step{0x9001, 9, 8}, Step{0x8001, 9, 2}, Step{0x8000, 8, 1},
                             Step{0x8005, 9, 4}}) {
        f.SetPc(step.pc);
        ASSERT_EQ(f.Model().rowCount(), step.rows) << std::hex << step.pc;
        EXPECT_EQ(f.Model().PcItem(), step.pcItem) << std::hex << step.pc;
        EXPECT_EQ(f.SelectedItem(), f.Model().ItemOfLine(5)) << std::hex << step.pc;
        EXPECT_EQ(f.ItemText(f.SelectedItem()), "8008 4C 00 80    JMP 8000H");
    }
}

TEST(PcLine, EmptyListingHasNoPcLine)
{
    PaneFixture f;
    EXPECT_FALSE(f.Load({})); // no line numbered 1
    f.SetPc(0x8000);
    EXPECT_EQ(f.List().PcLine(), -1);
    EXPECT_FALSE(f.List().IsPcLineInserted());
    EXPECT_EQ(f.Model().rowCount(), 0);
}

TEST(PcLine, TabsShowAsFourSpaces)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load({{0x8000, " EA\tNOP\t\t; x"}, {-1, "\tlabel:"}}));
    EXPECT_EQ(f.ItemText(0), "8000 EA    NOP        ; x");
    EXPECT_EQ(f.ItemText(1), "        label:");
    EXPECT_EQ(f.Model().LineText(0), "8000 EA\tNOP\t\t; x"); // the line itself keeps them
}

TEST(PcLine, BringsThePcLineIntoView)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load(LongProgram()));
    f.pane->show();
    const QRect visible = f.List().viewport()->rect();

    for (uint16_t pc : {uint16_t(0x8000 + 2 * 250), uint16_t(0x8000 + 2 * 120 + 1), uint16_t(0x8000 + 2 * 299 + 1)}) {
        f.SetPc(pc);
        const QModelIndex pcItem = f.Model().index(f.Model().PcItem());
        EXPECT_TRUE(visible.contains(f.List().visualRect(pcItem).topLeft())) << std::hex << pc;
        EXPECT_TRUE(visible.contains(f.List().visualRect(pcItem).bottomLeft())) << std::hex << pc;
    }
    // With the PC line inserted in the middle, the last listing line can still be reached.
    f.SetPc(0x8000 + 2 * 10 + 1);
    f.List().scrollToBottom();
    const int last = f.Model().rowCount() - 1;
    EXPECT_EQ(f.Model().LineOfItem(last), 299);
    EXPECT_TRUE(visible.contains(f.List().visualRect(f.Model().index(last)).bottomLeft()));
}

TEST(PcLine, ContextTopRowKeepsAComfortableLineAndPutsOthersAThirdDown)
{
    struct Case {
        int row, top, visible, count, expected;
    };
    const Case cases[] = {
        {100, 0, 30, 300, 90},    // below the view: a third from the top
        {50, 90, 30, 300, 40},    // above the view
        {100, 90, 30, 300, 90},   // comfortably in view: no scroll
        {116, 90, 30, 300, 90},   // the last line before the tail
        {117, 90, 30, 300, 107},  // in the last three lines
        {5, 0, 30, 300, 0},       // near the start: no room above
        {298, 0, 30, 300, 270},   // near the end: the last page
        {3, 0, 30, 10, 0},        // fewer rows than the view holds
        {7, 0, 0, 100, 7},        // a view without whole rows
    };
    for (const Case& c : cases) EXPECT_EQ(ContextTopRow(c.row, c.top, c.visible, c.count), c.expected) << c.row;
}

TEST(PcLine, ThePcLineStandsAThirdDownWithTheCodeAfterIt)
{
    PaneFixture f;
    ASSERT_TRUE(f.Load(LongProgram()));
    f.pane->show();
    const int rowHeight = f.List().sizeHintForRow(0);
    const int visible = f.List().viewport()->height() / rowHeight;
    ASSERT_GT(visible, 6);
    auto topRow = [&f]() { return f.List().indexAt(QPoint(0, 0)).row(); };

    f.SetPc(0x8000 + 2 * 150);
    f.List().BringPcIntoView();
    EXPECT_EQ(topRow(), 150 - visible / 3);
    // A step to the next lines: they are in view, the listing stays.
    const int top = topRow();
    f.SetPc(0x8000 + 2 * 152);
    f.List().BringPcIntoView();
    EXPECT_EQ(topRow(), top);
    // The last line of the view: the code after it would be hidden.
    const int last = top + visible - 1;
    f.SetPc(uint16_t(0x8000 + 2 * last));
    f.List().BringPcIntoView();
    EXPECT_EQ(topRow(), last - visible / 3);
}

} // namespace
