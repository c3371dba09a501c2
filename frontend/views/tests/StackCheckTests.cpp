// The stack check window: its list, its colours by slot kind and the "SP" button.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QBrush>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "cpu/Machine.h"
#include "frontend/views/CStackCheckWnd.h"
#include "frontend/views/StackListModel.h"
#include "frontend/views/tests/ViewsTestSupport.h"

namespace {

class StackCheckTest : public ::testing::Test {
protected:
    StackCheckTest()
    {
        // JSR 8010H; NOP  ...  8010H: RTS
        const uint8_t program[] = {0x20, 0x10, 0x80, 0xEA};
        // 0x20 is JSR absolute, 0xEA is NOP and 0x60 at 0x8010 is RTS. The reset vector holds
        // 0x8000, low byte first.
        std::copy(std::begin(program), std::end(program), chip.ChipMemory + 0x8000);
        chip.ChipMemory[0x8010] = 0x60;
        chip.ChipMemory[RESET_VECTOR] = 0x00;
        chip.ChipMemory[RESET_VECTOR + 1] = 0x80;
        chip.PowerOnReset();
        // SP is set after the reset, so the run starts from 0xFF.
        chip.Cpu.SP = 0xFF;
    }

    QAbstractItemModel& Model() { return *wnd.List()->model(); }
    // Row r shows stack address 0x100 + r.
    QVariant Data(int a_nRow, int a_nColumn, int a_nRole) { return Model().data(Model().index(a_nRow, a_nColumn), a_nRole); }
    // The colours of the value column's brushes.
    QColor Background(int a_nRow) { return Data(a_nRow, 1, Qt::BackgroundRole).value<QBrush>().color(); }
    QColor Text(int a_nRow) { return Data(a_nRow, 1, Qt::ForegroundRole).value<QBrush>().color(); }
    // True if column 0's decoration has any pixel that is not fully transparent.
    bool HasMark(int a_nRow)
    {
        const QImage image = Data(a_nRow, 0, Qt::DecorationRole).value<QPixmap>().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() != 0) return true;
            }
        }
        return false;
    }
    // The list's rendering of a row: its background at the value cell's top-left corner.
    QColor PaintedBackground(int a_nRow)
    {
        const QRect cell = wnd.List()->visualRect(Model().index(a_nRow, 1));
        // The +1 keeps the probe inside the grid lines.
        return wnd.List()->viewport()->grab().toImage().pixelColor(cell.left() + 1, cell.top() + 1);
    }
    bool RowVisible(int a_nRow)
    {
        const QRect cell = wnd.List()->visualRect(Model().index(a_nRow, 0));
        // Visible means the whole address cell lies inside the viewport.
        return wnd.List()->viewport()->rect().contains(cell);
    }

    Machine machine;
    Chip& chip = machine.GetChip();
    CStackCheckWnd wnd{chip, TestFont()};
};

} // namespace

TEST_F(StackCheckTest, IsAHiddenToolWindowWithTheStackList)
{
    EXPECT_FALSE(wnd.isVisible());
    EXPECT_EQ(wnd.windowTitle(), "StackCheck");
    EXPECT_EQ(wnd.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(wnd.SpButton()->text(), "SP");
    QTableView& list = *wnd.List();
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), 50);
    // There are 256 rows, one for each byte from 0x100 to 0x1FF.
    EXPECT_EQ(Model().rowCount(), 256);
    EXPECT_EQ(Model().columnCount(), 2);
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal), "addr");
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal), "value");
    // Writes show through the model at once, without Redraw: addresses as three hex digits and
    // values as two.
    chip.WriteByte(0x100, 0x0A);
    chip.WriteByte(0x1FF, 0xC3);
    EXPECT_EQ(Data(0, 0, Qt::DisplayRole), "100");
    EXPECT_EQ(Data(0, 1, Qt::DisplayRole), "0A");
    EXPECT_EQ(Data(255, 0, Qt::DisplayRole), "1FF");
    EXPECT_EQ(Data(255, 1, Qt::DisplayRole), "C3");
}

TEST_F(StackCheckTest, TheDefaultColours)
{
    // Six slot kinds, each a background and a text colour as 0xRRGGBB.
    const uint32_t expected[6][2] = {{0x3F3F3F, 0x555555}, {0x007F00, 0xFFFFFF}, {0x00FF00, 0x000000},
                                     {0xFF0000, 0xFFFFFF}, {0x0000FF, 0xFFFFFF}, {0x00007F, 0xFFFFFF}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(DefaultStackColors()[k].background, expected[k][0]) << k;
        EXPECT_EQ(DefaultStackColors()[k].text, expected[k][1]) << k;
        EXPECT_EQ(wnd.Colors()[k].background, expected[k][0]) << k;
    }
}

TEST_F(StackCheckTest, ASubroutineReturnAddressIsColouredWhileInUseAndAfterTheReturn)
{
    const QColor GREEN(0, 255, 0), DARK_GREEN(0, 127, 0), BLACK(0, 0, 0), WHITE(255, 255, 255);
    const QColor GREY(0x55, 0x55, 0x55);
    wnd.resize(200, 300);
    wnd.show();
    QSignalSpy redraws(&Model(), &QAbstractItemModel::dataChanged);

    // JSR pushes 0x8002, the return address minus one: high byte 0x80 to 0x1FF, low byte 0x02 to
    // 0x1FE. SP drops from 0xFF to 0xFD.
    machine.GetRunControl().SingleStep(); // JSR 8010H
    ASSERT_EQ(chip.Cpu.PC, 0x8010);
    ASSERT_EQ(chip.Cpu.SP, 0xFD);
    wnd.Redraw();
    // Redraw emits dataChanged once.
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(Data(0xFF, 1, Qt::DisplayRole), "80");
    EXPECT_EQ(Data(0xFE, 1, Qt::DisplayRole), "02");
    EXPECT_EQ(Background(0xFF), GREEN);
    EXPECT_EQ(Text(0xFF), BLACK);
    EXPECT_EQ(Background(0xFE), DARK_GREEN);
    EXPECT_EQ(Text(0xFE), WHITE);
    EXPECT_FALSE(Data(0xFD, 1, Qt::BackgroundRole).isValid()); // never written: the list's colours
    EXPECT_FALSE(Data(0xFD, 1, Qt::ForegroundRole).isValid());
    // The mark is on the SP row, 0xFD.
    EXPECT_TRUE(HasMark(0xFD));
    EXPECT_FALSE(HasMark(0xFF));
    // Rows 0xFE and 0xFF are scrolled into view before the viewport is grabbed.
    wnd.List()->scrollToBottom();
    EXPECT_EQ(PaintedBackground(0xFF), GREEN);
    EXPECT_EQ(PaintedBackground(0xFE), DARK_GREEN);

    // RTS pops both bytes and SP is back to 0xFF. The slots keep their backgrounds and take the
    // free text colour.
    machine.GetRunControl().SingleStep(); // RTS
    ASSERT_EQ(chip.Cpu.PC, 0x8003);
    ASSERT_EQ(chip.Cpu.SP, 0xFF);
    wnd.Redraw();
    EXPECT_EQ(Background(0xFF), GREEN);
    // Grey on green reads well enough, so it is kept.
    EXPECT_EQ(Text(0xFF), GREY);
    // Grey on dark green would not read: a light grey instead.
    EXPECT_EQ(Text(0xFE), QColor(0xD0, 0xD0, 0xD0));
    // The mark follows SP to 0xFF.
    EXPECT_TRUE(HasMark(0xFF));
    EXPECT_FALSE(HasMark(0xFD));
    EXPECT_EQ(PaintedBackground(0xFF), GREEN);
}

TEST_F(StackCheckTest, FreedSlotsReadOnEveryDefaultBackground)
{
    const StackColorTable colors = DefaultStackColors();
    for (int k = SLOT_JSR_LOW; k <= SLOT_INT_HIGH; ++k) {
        // Every in-use kind from SLOT_JSR_LOW to SLOT_INT_HIGH is checked against the unwritten
        // slot's text colour.
        const uint32_t text = ReadableFreeText(colors[SLOT_UNWRITTEN].text, colors[k].background);
        EXPECT_GE(ContrastRatio(text, colors[k].background), MIN_FREE_TEXT_CONTRAST) << k;
        EXPECT_NE(text, colors[k].text) << k; // still told apart from a slot in use
    }
    // A free colour that reads is kept as it is.
    EXPECT_EQ(ReadableFreeText(0x555555, 0x00FF00), 0x555555u);
    EXPECT_EQ(ReadableFreeText(0xFFFFFF, 0x000000), 0xFFFFFFu);
}

TEST_F(StackCheckTest, NewColoursRedrawTheList)
{
    machine.GetRunControl().SingleStep();
    QSignalSpy redraws(&Model(), &QAbstractItemModel::dataChanged);
    StackColorTable colors = DefaultStackColors();
    // Index 2 colours 0x1FF after the JSR. The expected QColors show low byte first: 0x00112233
    // paints as red 0x33, green 0x22, blue 0x11.
    colors[2] = {0x00112233, 0x00445566};
    wnd.SetColors(colors);
    // SetColors redraws once.
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(Background(0xFF), QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(Text(0xFF), QColor(0x66, 0x55, 0x44));
}

TEST_F(StackCheckTest, TheSpButtonScrollsToTheStackPointerRow)
{
    // Row 0x80 is far below the first rows of a 300-pixel-high list.
    chip.Cpu.SP = 0x80;
    wnd.resize(200, 300);
    wnd.show();
    ASSERT_FALSE(RowVisible(0x80));
    QTest::mouseClick(wnd.SpButton(), Qt::LeftButton);
    // The SP button scrolled row 0x80 fully into view.
    EXPECT_TRUE(RowVisible(0x80));
}

TEST_F(StackCheckTest, TheListFillsTheWindowLessItsMargins)
{
    wnd.resize(200, 300);
    wnd.show();
    // Margins of 10 on the left, right and bottom and 30 on top give 200 - 20 = 180 wide and 300 -
    // 30 - 10 = 260 high.
    EXPECT_EQ(wnd.List()->geometry(), QRect(10, 30, 180, 260));
    // The SP button fits in the top margin, above the list.
    EXPECT_LE(wnd.SpButton()->geometry().bottom(), 30);
}
