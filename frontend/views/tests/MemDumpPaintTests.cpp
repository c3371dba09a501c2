// What a memory dump draws: the texts of its lines and the colours of their cells.
#include <gtest/gtest.h>

#include "frontend/views/MemDumpRows.h"
#include "frontend/views/tests/MemDumpTestFixture.h"

namespace {

// Colours the tests compare, by QColor equality, with rendered pixels and with the colours of the
// dump's runs.
const QColor SILVER(192, 192, 192);
const QColor BLACK(0, 0, 0);
const QColor NAVY(0, 0, 128);
const QColor RED(255, 0, 0);
const QColor WHITE(255, 255, 255);
const QColor YELLOW(255, 255, 0);

// Column of the first digit of byte i in a row.
int ByteColumn(int a_nIndex)
{
    // Columns 0-3 hold the address and two spaces follow it, then each byte takes three columns.
    // After byte 7 the separator is "-" at column 29, so byte 8 starts at 30. Byte 5 is at 6 + 15
    // = 21 and byte 13 at 30 + 15 = 45.
    return a_nIndex < 8 ? 6 + 3 * a_nIndex : 30 + 3 * (a_nIndex - 8);
}

} // namespace

// Bytes 0x20-0x7E are shown as themselves, and so are the listed codes 0x01, 0x05, 0x06 and 0x7F.
// The other control codes and the bytes from 0x80 up that are listed become '.'.
TEST(MemDumpRowsTest, TheCharacterColumnShowsPrintableCodesAndDotsForTheRest)
{
    struct Case {
        uint8_t byte;
        QChar shown;
    };
    const Case cases[] = {
        {0x41, 'A'}, {0x05, QChar(5)}, {0x01, QChar(1)}, {0x06, QChar(6)}, {0x20, ' '}, {0x7E, '~'},
        {0x7F, QChar(0x7F)}, {0x00, '.'}, {0x07, '.'}, {0x1B, '.'}, {0x1F, '.'}, {0x80, '.'}, {0x9A, '.'},
        {0xFF, '.'},
    };
    // The byte is streamed as a number so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(DumpCharacter(c.byte), c.shown) << int(c.byte);
}

TEST(MemDumpRowsTest, HeaderAndRowTexts)
{
    // The header leaves six blank columns where a row has its address, and it has "-" between 07
    // and 08 as rows do.
    EXPECT_EQ(DumpLineText(DumpHeader()), "      00 01 02 03 04 05 06 07-08 09 0A 0B 0C 0D 0E 0F");

    // A full 64K buffer lets DumpRow read at any address. It is passed both as memory and as
    // snapshot, so no byte counts as changed.
    std::vector<uint8_t> memory(0x10000, 0);
    const uint8_t bytes[16] = {0x41, 0x05, 0x1B, 0x9A, 0x00, 0x7E, 0x30, 0x20,
                               0xFF, 0x61, 0x10, 0x80, 0x42, 0x43, 0x07, 0x5A};
    std::copy(std::begin(bytes), std::end(bytes), memory.begin() + 0xABC0);
    // The address is four lowercase hex digits and the bytes are uppercase. One space after byte
    // 15 comes the character column, with 0x05 as QChar(5), 0x1B, 0x9A and 0x00 as dots, and 0x20
    // as a space.
    const DumpLine row = DumpRow(memory.data(), memory.data(), 0xABC0);
    EXPECT_EQ(DumpLineText(row), QString("abc0  41 05 1B 9A 00 7E 30 20-FF 61 10 80 42 43 07 5A ") + "A" + QChar(5) +
                                     "..." + "~0 " + ".a.." + "BC.Z");
}

TEST(MemDumpRowsTest, ColoursByGroupAndByChange)
{
    // Memory and snapshot are both filled with 0x11 and differ only at 0x1805, which is byte 5 of
    // row 0x1800.
    std::vector<uint8_t> memory(0x10000, 0x11);
    std::vector<uint8_t> snapshot = memory;
    memory[0x1805] = 0x41;
    const DumpLine row = DumpRow(memory.data(), snapshot.data(), 0x1800);
    for (const DumpRun& run : row) {
        // The changed byte appears as two runs, its hex "41" and its character "A". No 0x11 byte
        // yields either text.
        if (run.text == "41" || run.text == "A") {
            EXPECT_EQ(run.fg, RED);
            EXPECT_EQ(run.bg, WHITE);
        } else {
            // Only the foreground is checked here, because backgrounds alternate by group of four
            // bytes.
            EXPECT_EQ(run.fg, SILVER) << run.text.toStdString();
        }
    }
    const DumpLine header = DumpHeader();
    // The header is one run, black on yellow.
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].fg, BLACK);
    EXPECT_EQ(header[0].bg, YELLOW);
}

TEST_F(MemDumpTest, PaintsEveryCellInItsColours)
{
    ASSERT_EQ(dump.Rows(), ROWS);
    // Row 0x1800 gets 0x41..0x50, so every cell in its character column is printable.
    for (uint32_t i = 0; i < 16; ++i) chip.ChipMemory[0x1800 + i] = uint8_t(0x41 + i);
    dump.GoTo(0x1800);
    // The snapshot is taken after the fill, so only the two writes below count as changes.
    dump.Snapshot();
    chip.ChipMemory[0x1805] = 0x30; // changed since the snapshot
    chip.ChipMemory[0x180D] = 0x31;
    // Row 0 is the header and row 1 shows 0x1800.
    const QImage image = Rendering();

    // The yellow header background runs from column 0 through 52, which is the last digit of "0F".
    EXPECT_EQ(CellBackground(image, 0, 0), YELLOW);
    EXPECT_EQ(CellBackground(image, 52, 0), YELLOW);
    EXPECT_TRUE(CellHasColor(image, 6, 0, BLACK));

    EXPECT_EQ(CellBackground(image, 0, 1), BLACK); // address
    EXPECT_TRUE(CellHasColor(image, 0, 1, SILVER));
    EXPECT_EQ(CellBackground(image, 5, 1), BLACK); // space before byte 0
    EXPECT_EQ(CellBackground(image, 29, 1), BLACK); // "-"
    EXPECT_TRUE(CellHasColor(image, 29, 1, SILVER));
    struct Case {
        int index;
        QColor bg, fg;
    };
    // Bytes 4-7 and 12-15 are on navy and bytes 0-3 and 8-11 on black, all silver. The changed
    // bytes 5 and 13 are red on white whatever their group.
    const Case cases[] = {
        {0, BLACK, SILVER}, {3, BLACK, SILVER}, {4, NAVY, SILVER}, {5, WHITE, RED}, {7, NAVY, SILVER},
        {8, BLACK, SILVER}, {11, BLACK, SILVER}, {12, NAVY, SILVER}, {13, WHITE, RED}, {15, NAVY, SILVER},
    };
    for (const Case& c : cases) {
        // Both digit columns of each byte are checked.
        for (int column : {ByteColumn(c.index), ByteColumn(c.index) + 1}) {
            EXPECT_EQ(CellBackground(image, column, 1), c.bg) << c.index;
            EXPECT_TRUE(CellHasColor(image, column, 1, c.fg)) << c.index;
        }
        // The character column starts at 54, after byte 15's digits at 51-52 and a space. It has
        // no navy groups, so its cells are black unless changed.
        const bool changed = c.bg == WHITE;
        EXPECT_EQ(CellBackground(image, 54 + c.index, 1), changed ? WHITE : BLACK) << c.index;
        EXPECT_TRUE(CellHasColor(image, 54 + c.index, 1, changed ? RED : SILVER)) << c.index;
    }
    // Byte 0 of the next row is unchanged: the row and its neighbours share nothing.
    EXPECT_EQ(CellBackground(image, 6, 2), BLACK);
}

TEST_F(MemDumpTest, RowsStopAtTheEndOfTheAddressSpace)
{
    // Rows 1-6 show 0xFFA0..0xFFF0 and row 7 has nothing.
    dump.GoTo(0xFFA0); // FFA0H-FFF0H: six rows of ten
    const QImage image = Rendering();
    EXPECT_EQ(CellBackground(image, 0, 6), BLACK);
    // Past 0xFFF0 no row is drawn and the background is white.
    EXPECT_EQ(CellBackground(image, 0, 7), WHITE);
    EXPECT_EQ(CellBackground(image, 0, 0), YELLOW);
}

TEST_F(MemDumpTest, TheLastRowMayBeCutOffAtTheBottom)
{
    dump.GoTo(0);
    // The fixture's height is ROWS and a half lines, so row ROWS is half visible and still
    // painted.
    const QImage image = Rendering();
    // Row ROWS (the tenth below the header) starts inside the client area.
    EXPECT_EQ(CellBackground(image, 0, ROWS), BLACK);
}

TEST_F(MemDumpTest, SnapshotMakesEveryByteUnchangedAgain)
{
    dump.GoTo(0x1800);
    // XOR with 0xFF makes the byte differ from whatever it held, so it shows as changed.
    chip.ChipMemory[0x1800] ^= 0xFF;
    EXPECT_EQ(CellBackground(Rendering(), 6, 1), WHITE);
    dump.Snapshot();
    // Snapshot takes the current memory as the baseline, so the same byte is black again.
    EXPECT_EQ(CellBackground(Rendering(), 6, 1), BLACK);
}
