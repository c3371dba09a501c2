// The register view: its text in both bases, its menu and its double-click edits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <tuple>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/views/CRegView.h"
#include "frontend/views/tests/ViewsTestSupport.h"

namespace {

// Gathers the fields the view edits into one tuple, so one EXPECT_EQ compares them all. PreviousPC
// and LowestSP are left out.
auto Fields(const CpuState& a_cpu)
{
    return std::make_tuple(a_cpu.PC, a_cpu.SP, a_cpu.A, a_cpu.X, a_cpu.N, a_cpu.Z, a_cpu.C, a_cpu.I, a_cpu.D,
                           a_cpu.V, a_cpu.B);
}

class RegViewTest : public ::testing::Test {
protected:
    // The values are chosen so that each appears once in the text: PC 8123H with 8120H, and SP FDH
    // with F9H, in brackets.
    RegViewTest()
    {
        CpuState& cpu = chip.Cpu;
        cpu.PC = 0x8123;
        cpu.PreviousPC = 0x8120;
        cpu.SP = 0xFD;
        cpu.LowestSP = 0xF9;
        cpu.A = 0x80;
        cpu.X = 0x05;
        cpu.N = true;
        cpu.Z = false;
        cpu.C = true;
        cpu.I = true;
        cpu.D = false;
        cpu.V = false;
        cpu.B = true;
        view.resize(300, 200);
        // The view is placed and shown so that mapToGlobal gives real screen points for the menu
        // position.
        view.move(100, 100);
        view.show();
    }

    void DoubleClickCell(int a_nColumn, int a_nRow)
    {
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, CellCenter(a_nColumn, a_nRow));
    }

    Machine machine;
    Chip& chip = machine.GetChip();
    CRegView view{chip, TestFont()};
};

// What the menu showed and what the test chose in it.
struct SeenMenu {
    QString title;
    QPoint pos;
    QStringList texts;
    QList<int> ids;
    QList<bool> checked;
};

// Returns an answer that ModalAnswerer calls with the popped-up widget. The answer records the
// menu's title, position and items, then clicks the item whose text, '&' included, matches.
ModalAnswerer::Answer ChooseInMenu(const QString& a_strItem, SeenMenu* a_pSeen)
{
    return [a_strItem, a_pSeen](QWidget* a_widget) {
        QMenu* menu = qobject_cast<QMenu*>(a_widget);
        ASSERT_NE(menu, nullptr);
        a_pSeen->title = menu->title();
        a_pSeen->pos = menu->pos();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            a_pSeen->texts << action->text();
            // Ids are read from each action's data and compared with the command ids.
            a_pSeen->ids << action->data().toInt();
            a_pSeen->checked << action->isChecked();
            if (action->text() == a_strItem) chosen = action;
        }
        // The answer fails if no item has the text.
        ASSERT_NE(chosen, nullptr);
        // Clicking at the centre of the action's rectangle triggers it the way a user would.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    };
}

} // namespace

TEST_F(RegViewTest, ShowsTheRegistersInHexadecimalByDefault)
{
    EXPECT_EQ(view.Mode(), CRegView::MODE_HEX);
    // The flag letters sit on one line and their 1/0 values sit in the same columns on the next.
    EXPECT_EQ(view.Text(), "PC= 8123H(8120H)\nSP= FDH(F9H)\nA= 80H\nX= 05H\nN Z C I D V B\n1 0 1 1 0 0 1\n");
}

TEST_F(RegViewTest, DecimalModeShowsAAndXUnsignedAndSigned)
{
    struct Case {
        uint8_t a, x;
        const char* lines;
    };
    // A and X show unsigned, then signed in brackets: 0x80 is 128(-128), 0xFF is 255(-1) and 0x81
    // is 129(-127). PC and SP stay in hex.
    const Case cases[] = {
        {0x80, 0x05, "A= 128(-128)\nX= 5(5)\n"},
        {0x7F, 0xFF, "A= 127(127)\nX= 255(-1)\n"},
        {0x00, 0x81, "A= 0(0)\nX= 129(-127)\n"},
    };
    view.SetMode(CRegView::MODE_DECIMAL);
    for (const Case& c : cases) {
        chip.Cpu.A = c.a;
        chip.Cpu.X = c.x;
        EXPECT_EQ(view.Text(), QString("PC= 8123H(8120H)\nSP= FDH(F9H)\n") + c.lines +
                                   "N Z C I D V B\n1 0 1 1 0 0 1\n");
    }
}

TEST_F(RegViewTest, PaintsEachCharacterInItsCell)
{
    // Grabs the whole view. Row 5 is the line of flag values.
    const QImage image = view.grab().toImage();
    // Row 5 reads "1 0 1 ...": the C value (column 4) is drawn, the space after it is not.
    EXPECT_TRUE(CellHasColor(image, 4, 5, Qt::black));
    EXPECT_FALSE(CellHasColor(image, 5, 5, Qt::black));
    // The "P" of "PC=" in the first cell is drawn.
    EXPECT_TRUE(CellHasColor(image, 0, 0, Qt::black));
}

TEST_F(RegViewTest, TheMenuOpensAtThePointerAndSwitchesTheBase)
{
    SeenMenu seen;
    // Picks "&Dex", with its mnemonic, as the menu names it.
    ModalAnswerer answers({ChooseInMenu("&Dex", &seen)});
    const QPoint at(40, 30);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &event);

    EXPECT_EQ(answers.Answered(), 1);
    EXPECT_EQ(seen.title, "RegView");
    // A mouse menu opens at the pointer, in global coordinates.
    EXPECT_EQ(seen.pos, view.mapToGlobal(at));
    EXPECT_EQ(seen.texts, QStringList({"&Hex", "&Dex"}));
    EXPECT_EQ(seen.ids, QList<int>({ID_REGVIEW_HEX, ID_REGVIEW_DEC}));
    // The item of the current mode is the one checked.
    EXPECT_EQ(seen.checked, QList<bool>({true, false}));
    EXPECT_EQ(view.Mode(), CRegView::MODE_DECIMAL);
    EXPECT_TRUE(view.Text().contains("A= 128(-128)\n"));
}

TEST_F(RegViewTest, TheMenuFromTheKeyboardOpensFivePixelsInsideTheCorner)
{
    // Starting in decimal makes the Hex choice a change, and it reverses the checked marks.
    view.SetMode(CRegView::MODE_DECIMAL);
    SeenMenu seen;
    ModalAnswerer answers({ChooseInMenu("&Hex", &seen)});
    // The keyboard event carries (150, 100), yet the menu opens at (5, 5).
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(150, 100), view.mapToGlobal(QPoint(150, 100)));
    QApplication::sendEvent(&view, &event);

    EXPECT_EQ(seen.pos, view.mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(seen.checked, QList<bool>({false, true}));
    EXPECT_EQ(view.Mode(), CRegView::MODE_HEX);
}

TEST_F(RegViewTest, ADoubleClickEditsTheRegisterOrFlagUnderThePointer)
{
    struct Case {
        int column, row;
        const char* name;
        const char* typed;
        void (*expect)(CpuState&);
    };
    // Typed values are cut to the field's width: 12345H gives PC 2345H, -1 gives FFFFH, and 1FFH
    // gives SP FFH. "10b" is binary 2. Flags take bit 0, so "3" is 1, "2" is 0 and "11b" is 1. PC
    // is hit at columns 0 and 9 of its line, and each flag on its letter row 4 or its value row 5.
    const Case cases[] = {
        {0, 0, "PC", "12345H", [](CpuState& c) { c.PC = 0x2345; }},
        {9, 0, "PC", "-1", [](CpuState& c) { c.PC = 0xFFFF; }},
        {3, 1, "SP", "1FFH", [](CpuState& c) { c.SP = 0xFF; }},
        {0, 2, "A", "-1", [](CpuState& c) { c.A = 0xFF; }},
        {5, 3, "X", "10b", [](CpuState& c) { c.X = 2; }},
        {0, 4, "N", "0", [](CpuState& c) { c.N = false; }},
        {2, 5, "Z", "3", [](CpuState& c) { c.Z = true; }},
        {4, 5, "C", "2", [](CpuState& c) { c.C = false; }},
        {6, 4, "I", "0", [](CpuState& c) { c.I = false; }},
        {8, 5, "D", "1", [](CpuState& c) { c.D = true; }},
        {10, 4, "V", "11b", [](CpuState& c) { c.V = true; }},
        {12, 5, "B", "0", [](CpuState& c) { c.B = false; }},
    };
    for (const Case& c : cases) {
        // The expected state is a copy of the CPU with only this case's field changed.
        CpuState expected = chip.Cpu;
        c.expect(expected);
        SeenDialog seen;
        ModalAnswerer answers({TypeAndAccept(QString::fromLatin1(c.typed), &seen)});
        DoubleClickCell(c.column, c.row);
        EXPECT_EQ(answers.Answered(), 1) << c.name;
        // The title is compared with the fixed UTF-8 bytes as given.
        EXPECT_EQ(seen.title, QString::fromUtf8("\xE6\x9B\xB4\xE6\x94\xB9")) << c.name;
        EXPECT_EQ(seen.name, c.name);
        // The edit dialog opens empty, unlike the dump's address dialog.
        EXPECT_EQ(seen.value, "");
        EXPECT_EQ(Fields(chip.Cpu), Fields(expected)) << c.name << " " << c.typed;
    }
}

TEST_F(RegViewTest, TheCFlagUnderItsLetterTakesBitZeroOfThree)
{
    chip.Cpu.C = false;
    ModalAnswerer answers({TypeAndAccept("3")});
    // Column 4 of row 5 is C's value. "3" has bit 0 set, so C turns from false to true.
    DoubleClickCell(4, 5);
    EXPECT_TRUE(chip.Cpu.C);
}

TEST_F(RegViewTest, RefusedTextsCancelAndEmptyCellsChangeNothing)
{
    const auto before = Fields(chip.Cpu);
    {
        // A refused "12G" for PC, a refused "1AB" for C, and a Cancel for A give three dialogs.
        ModalAnswerer answers({TypeAndAccept("12G"), TypeAndAccept("1AB"), Cancel()});
        DoubleClickCell(0, 0);
        DoubleClickCell(4, 5);
        DoubleClickCell(0, 2);
        EXPECT_EQ(answers.Answered(), 3);
        EXPECT_EQ(answers.Unexpected(), 0); // no message box after a refusal
    }
    {
        // Between flag letters, past the last flag and below the flag rows: no dialog.
        ModalAnswerer answers({});
        DoubleClickCell(1, 4);
        DoubleClickCell(14, 5);
        DoubleClickCell(0, 6);
        // An edit gate that returns false stops the dialog even on PC.
        view.SetEditGate([] { return false; });
        DoubleClickCell(0, 0);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    // Neither refusals, cancels nor clicks on empty cells changed a field.
    EXPECT_EQ(Fields(chip.Cpu), before);
}
