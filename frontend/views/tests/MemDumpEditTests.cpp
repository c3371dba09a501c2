// Editing a byte of a memory dump by double-clicking it.
#include <gtest/gtest.h>

#include "frontend/views/tests/MemDumpTestFixture.h"

namespace {

const QColor WHITE(255, 255, 255);

// Column of the first digit of the byte at a_nOffset from the top.
int ByteColumn(uint32_t a_nOffset)
{
    const int index = int(a_nOffset % 16);
    return index < 8 ? 6 + 3 * index : 30 + 3 * (index - 8);
}

} // namespace

TEST_F(MemDumpTest, ADoubleClickEditsTheByteUnderThePointerThroughWriteByte)
{
    struct Case {
        int column, row;
        uint32_t offset; // from the top
    };
    const Case cases[] = {
        {6, 1, 0},   {8, 1, 0},   // byte 0 and the space after it
        {27, 1, 7},  {29, 1, 7},  // the "-" belongs to byte 7
        {30, 1, 8},  {53, 1, 15}, // byte 8 and the space after byte 15
        {7, 2, 16},  {41, 3, 43},
    };
    dump.GoTo(0x1800);
    for (const Case& c : cases) {
        const uint32_t addr = 0x1800 + c.offset;
        chip.WriteByte(addr, 0x3C);
        dump.Snapshot();
        SeenDialog seen;
        ModalAnswerer answers({TypeAndAccept("1A5H", &seen)});
        DoubleClickCell(c.column, c.row);
        EXPECT_EQ(seen.title, QString::fromUtf8("\xE6\x9B\xB4\xE6\x94\xB9"));
        EXPECT_EQ(seen.name, QString::asprintf("%04X", addr)) << c.column << "," << c.row;
        EXPECT_EQ(seen.value, "3CH");
        EXPECT_EQ(chip.ChipMemory[addr], 0xA5);
        // WriteByte keeps the RAM views in step: the zero-page copy and the nibble view.
        EXPECT_EQ(chip.ChipMemory[0x80 + c.offset], 0xA5);
        EXPECT_EQ(chip.ChipMemory[0x800 + c.offset], 0x05);
        // The snapshot is not taken again: the byte shows as changed.
        EXPECT_EQ(CellBackground(Rendering(), ByteColumn(c.offset), int(c.offset / 16) + 1), WHITE);
    }
}

TEST_F(MemDumpTest, AnEditKeepsTheLowEightBits)
{
    struct Case {
        uint32_t top;
        const char* typed;
        const char* shown; // the byte before the edit
        uint8_t stored;
    };
    const Case cases[] = {
        {0x0200, "1FFH", "00H", 0xFF},
        {0x1800, "-2", "00H", 0xFE},
        {0x1800, "100H", "FEH", 0x00},
    };
    for (const Case& c : cases) {
        dump.GoTo(c.top);
        SeenDialog seen;
        ModalAnswerer answers({TypeAndAccept(QString::fromLatin1(c.typed), &seen)});
        DoubleClickCell(6, 1);
        EXPECT_EQ(seen.name, QString::asprintf("%04X", c.top));
        EXPECT_EQ(seen.value, c.shown);
        EXPECT_EQ(chip.ChipMemory[c.top], c.stored) << c.typed;
    }
}

TEST_F(MemDumpTest, RefusedTextsCancelAndCellsOutsideTheBytesChangeNothing)
{
    dump.GoTo(0x1800);
    chip.WriteByte(0x1800, 0x12);
    {
        ModalAnswerer answers({TypeAndAccept("12G"), Cancel()});
        DoubleClickCell(6, 1);
        DoubleClickCell(6, 1);
        EXPECT_EQ(answers.Answered(), 2);
        EXPECT_EQ(answers.Unexpected(), 0);
    }
    EXPECT_EQ(chip.ChipMemory[0x1800], 0x12);
    EXPECT_TRUE(notifier.calls.empty());

    ModalAnswerer none({});
    DoubleClickCell(5, 1);  // the address
    DoubleClickCell(54, 1); // the characters
    DoubleClickCell(10, 0); // the header
    dump.GoTo(0x10000);     // no rows: nothing to edit
    DoubleClickCell(6, 1);
    dump.GoTo(0x1800);
    dump.SetEditGate([] { return false; });
    DoubleClickCell(6, 1);
    EXPECT_EQ(none.Unexpected(), 0);
}
