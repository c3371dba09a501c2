// Display RAM bits to gray levels, and where the dots lie.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/lcd/model/DotLevels.h"

namespace {

// Builds a one-byte-per-8-columns snapshot with the display on and its pages 0x100 apart from
// 0x1000; three pages give 0x1000, 0x1100 and 0x1200. pageWeight is left as the snapshot defaults
// it.
PanelSnapshot Panel(int a_pages, int32_t a_rows, int32_t a_columns)
{
    PanelSnapshot s;
    s.rows = a_rows;
    s.columns = a_columns;
    s.rowStride = a_columns / 8;
    s.displayOn = true;
    for (int p = 0; p < a_pages; ++p) s.config.pageAddress[size_t(p)] = 0x1000u + 0x100u * uint32_t(p);
    s.config.pageCount = a_pages;
    return s;
}

// One expected level for dot (0,0) when the listed pages have bit 0 of their first byte set.
struct LevelCase {
    int pages;
    std::vector<int> setIn; // pages whose bit 0 of the first byte is set
    std::array<uint32_t, 4> weights;
    uint8_t level;
};

// Each expected level is the lit pages' weight as a share of the first `pages` weights, times 15,
// rounded up. With two pages of weight 1 and page 0 lit, 15 * 1/2 = 7.5 gives 8. With four pages
// and three lit, 11.25 gives 12. With weights 2,1 over two pages and page 0 lit, 15 * 2/3 = 10;
// weights 3 and 4 would make it 6 if they counted. A zero total, as in {0,0,1,1}, gives 0.
TEST(DotLevels, LevelsAreTheWeightedShareRoundedUp)
{
    const LevelCase cases[] = {
        {1, {}, {1, 1, 1, 1}, 0},         {1, {0}, {1, 1, 1, 1}, 15},       {2, {0}, {1, 1, 1, 1}, 8},
        {2, {0, 1}, {1, 1, 1, 1}, 15},    {3, {0, 2}, {1, 1, 1, 1}, 10},    {3, {1}, {1, 1, 1, 1}, 5},
        {4, {3}, {1, 1, 1, 1}, 4},        {4, {0, 1, 2}, {1, 1, 1, 1}, 12}, {2, {0}, {2, 1, 1, 1}, 10},
        {2, {1}, {2, 1, 1, 1}, 5},        {2, {0}, {0, 0, 1, 1}, 0},        {2, {1}, {8, 0, 1, 1}, 0},
    };
    for (const LevelCase& c : cases) {
        // A fresh zeroed 64 KB each time, so bits set for one case never light a dot in the next.
        std::vector<uint8_t> memory(65536, 0);
        // One row of 8 columns gives a one-byte row, so each page's first byte is the whole
        // picture.
        PanelSnapshot panel = Panel(c.pages, 1, 8);
        panel.pageWeight = c.weights;
        for (int p : c.setIn) memory[panel.config.pageAddress[size_t(p)]] = 0x01;
        const DotLevels dots = ComputeDotLevels(panel, memory.data(), int64_t(memory.size()));
        ASSERT_EQ(dots.columns, 8);
        EXPECT_EQ(dots.At(0, 0), c.level) << c.pages << " pages";
        // Only bit 0 is set, so column 1 stays dark whatever the weights.
        EXPECT_EQ(dots.At(0, 1), 0);
    }
}

// With 16 columns the stride is 2, so 0x1002 starts row 1. 0x81 lights bits 0 and 7, which are
// columns 0 and 7, and bit 1 of the second byte is column 9.
TEST(DotLevels, BitZeroIsTheLeftColumnAndRowsFollowTheStride)
{
    std::vector<uint8_t> memory(65536, 0);
    PanelSnapshot panel = Panel(1, 2, 16);
    memory[0x1000] = 0x81; // row 0: columns 0 and 7
    memory[0x1001] = 0x02; // row 0: column 9
    memory[0x1002] = 0x10; // row 1: column 4
    const DotLevels dots = ComputeDotLevels(panel, memory.data(), 65536);
    std::vector<std::pair<int, int>> lit;
    for (int r = 0; r < dots.rows; ++r)
        for (int c = 0; c < dots.columns; ++c)
            if (dots.At(r, c) != 0) lit.emplace_back(r, c);
    EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{0, 0}, {0, 7}, {0, 9}, {1, 4}}));
}

// 20 / 8 gives a 2-byte stride, so the last 4 columns of a partial byte are not drawn.
TEST(DotLevels, OnlyWholeBytesAreDrawn)
{
    std::vector<uint8_t> memory(65536, 0xFF);
    const DotLevels dots = ComputeDotLevels(Panel(1, 1, 20), memory.data(), 65536);
    EXPECT_EQ(dots.columns, 16);
}

// A null memory, a memory of 65535 bytes or a config with no pages all give no levels at all.
TEST(DotLevels, NothingIsDrawnWithoutMemoryOrPages)
{
    std::vector<uint8_t> memory(65536, 0xFF);
    EXPECT_TRUE(ComputeDotLevels(Panel(1, 2, 8), nullptr, 65536).levels.empty());
    EXPECT_TRUE(ComputeDotLevels(Panel(1, 2, 8), memory.data(), 65535).levels.empty());
    EXPECT_TRUE(ComputeDotLevels(Panel(0, 2, 8), memory.data(), 65536).levels.empty());
}

// Even with no pages and no memory, an off display still gives rows * columns zero levels, here 2
// * 8 = 16.
TEST(DotLevels, ADisplayThatIsOffShowsEveryDotOff)
{
    PanelSnapshot panel = Panel(0, 2, 8);
    panel.displayOn = false;
    const DotLevels dots = ComputeDotLevels(panel, nullptr, 0);
    EXPECT_EQ(dots.levels, std::vector<uint8_t>(16, 0));
}

// Page 0 at 0xFFFF keeps row 0's first byte inside memory, so it is lit. The second byte (0x10000)
// and row 1 (0x10001) fall past the end and read as 0.
TEST(DotLevels, BytesBeyondTheMemoryReadAsZero)
{
    std::vector<uint8_t> memory(65536, 0xFF);
    PanelSnapshot panel = Panel(1, 2, 16);
    panel.config.pageAddress[0] = 0xFFFF;
    const DotLevels dots = ComputeDotLevels(panel, memory.data(), 65536);
    EXPECT_EQ(dots.At(0, 0), 15);
    EXPECT_EQ(dots.At(0, 8), 0);
    EXPECT_EQ(dots.At(1, 0), 0);
}

// Width is columns * dotWidth plus (columns - 1) * dotSpace plus a 4-pixel margin: 64 * 3 + 63 + 4
// = 259. An empty panel gives the bare margin of 4. Dots start 2 pixels in at a pitch of size plus
// space. Mirroring measures from the far edge: x = 20 - (2 + 2 * 4) - 3 = 7.
TEST(DotLevels, ClientSizeAndPlacement)
{
    LcdMatrixConfig config;
    config.dotWidth = 3;
    config.dotHeight = 2;
    config.dotSpace = 1;
    const ClientSize size = PanelClientSize(16, 64, config);
    EXPECT_EQ(size.width, 64 * 3 + 63 + 4);
    EXPECT_EQ(size.height, 16 * 2 + 15 + 4);
    EXPECT_EQ(PanelClientSize(0, 0, config).width, 4);

    const ClientSize client{20, 10};
    EXPECT_EQ(PlaceDot(1, 2, config, client).x, 2 + 2 * 4);
    EXPECT_EQ(PlaceDot(1, 2, config, client).y, 2 + 1 * 3);
    config.segMirror = true;
    config.comMirror = true;
    EXPECT_EQ(PlaceDot(1, 2, config, client).x, 20 - 10 - 3);
    EXPECT_EQ(PlaceDot(1, 2, config, client).y, 10 - 5 - 2);
}

// The budget is 2048 * 2048 = 4194304 pixels, whatever the shape, so 4194304 x 1 passes and 2048 x
// 2049 does not. Products too large for 32 bits still answer false.
TEST(DotLevels, ThePictureBudgetIsAPixelCount)
{
    struct Case {
        ClientSize size;
        bool within;
    };
    const Case cases[] = {
        {{2048, 2048}, true}, {{2048, 2049}, false}, {{4194304, 1}, true},
        {{4, 4}, true},       {{32516, 24324}, false}, {{2147483647, 2147483647}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureWithinBudget(c.size), c.within) << c.size.width << " x " << c.size.height;
    // The largest dots on the largest panel the panel model takes still give a size.
    LcdMatrixConfig config;
    // Every geometry value at LCD_MAX_DOT_SIZE on a LCD_MAX_DOTS square panel must come out over
    // the budget.
    config.dotWidth = config.dotHeight = config.dotSpace = LCD_MAX_DOT_SIZE;
    EXPECT_FALSE(PictureWithinBudget(PanelClientSize(LCD_MAX_DOTS, LCD_MAX_DOTS, config)));
}

} // namespace
