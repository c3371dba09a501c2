// The panel's register traffic and page switch counting.
#include <gtest/gtest.h>

#include "plugins/lcd/model/LcdPanel.h"
#include "tests/DeviceStateChecks.h"

namespace {

// Two pages at 0x1800 and 0x1900; the last two slots are zero and not counted.
LcdMatrixConfig TwoPages()
{
    LcdMatrixConfig config;
    config.pageAddress = {0x1800, 0x1900, 0, 0};
    config.pageCount = 2;
    return config;
}

// A fresh panel reports zero size, display off, connected, backlight 0, the default message and
// start address 0.
TEST(LcdPanel, StartsAsTheHostExpects)
{
    LcdPanel panel;
    const PanelSnapshot s = panel.Snapshot();
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(s.columns, 0);
    EXPECT_FALSE(s.displayOn);
    EXPECT_TRUE(s.connected);
    EXPECT_EQ(s.backlight, 0);
    EXPECT_EQ(panel.Message(), "Lcd don't connect with MCU");
    EXPECT_EQ(panel.StartAddress(), 0u);
}

// Rows and columns are held to 0..1024, so -5 gives 0 and 100000 gives 1024.
TEST(LcdPanel, RowsAndColumnsAreClampedToThePanelRange)
{
    LcdPanel panel;
    const std::pair<int32_t, int32_t> cases[] = {{16, 16}, {0, 0}, {-5, 0}, {1024, 1024}, {100000, 1024}};
    for (const auto& [given, kept] : cases) {
        panel.SetRows(given);
        panel.SetColumns(given);
        EXPECT_EQ(panel.Rows(), kept);
        EXPECT_EQ(panel.Columns(), kept);
    }
}

// Both setters return true only when the value actually changes.
TEST(LcdPanel, DisplayOnAndBacklightReportOnlyChanges)
{
    LcdPanel panel;
    EXPECT_FALSE(panel.SetDisplayOn(false));
    EXPECT_TRUE(panel.SetDisplayOn(true));
    EXPECT_FALSE(panel.SetDisplayOn(true));
    EXPECT_FALSE(panel.SetBacklight(0));
    EXPECT_TRUE(panel.SetBacklight(1));
    EXPECT_EQ(panel.Backlight(), 1);
}

// Without an explicit stride, columns / 8 rounded down is used: 64 gives 8 and 20 gives 2. A
// stride of 0 goes back to that derived value.
TEST(LcdPanel, RowStrideFallsBackToWholeBytesPerRow)
{
    LcdPanel panel;
    panel.SetColumns(64);
    EXPECT_EQ(panel.EffectiveRowStride(), 8);
    panel.SetColumns(20);
    EXPECT_EQ(panel.EffectiveRowStride(), 2);
    panel.SetRowStride(32);
    EXPECT_EQ(panel.EffectiveRowStride(), 32);
    panel.SetRowStride(0);
    EXPECT_EQ(panel.EffectiveRowStride(), 2);
}

// Without bit 7 in the second byte the call changes neither the address nor any weight; with 0x83
// it gives 0x60. A counted switch credits the page the previous start address showed. Here page 0
// sits at 0, the start address before the call, so its weight goes from 1 to 2.
TEST(LcdPanel, StartAddressCountsOnlyWithBitSeven)
{
    LcdPanel panel;
    LcdMatrixConfig config = TwoPages();
    config.pageAddress[0] = 0;
    panel.ApplyConfig(config);
    panel.SetStartAddress(0x20, 0x03);
    EXPECT_EQ(panel.StartAddress(), 0u);
    EXPECT_EQ(panel.PageWeight(0), 1u);
    panel.SetStartAddress(0x20, 0x83);
    EXPECT_EQ(panel.StartAddress(), 0x60u);
    EXPECT_EQ(panel.PageWeight(0), 2u);
    EXPECT_EQ(panel.PageWeight(1), 1u);
}

// The first call credits no page, because start 0 matches neither page; the next 14 take page 0
// from 1 to 15. The switch to 0x1900 lifts page 0 to 16, so every weight is halved: 8 and 1 / 2 =
// 0.
TEST(LcdPanel, AWeightReachingSixteenHalvesEveryPage)
{
    LcdPanel panel;
    panel.ApplyConfig(TwoPages());
    panel.SetStartAddress(0x1800, 0x81); // shows the first page from now on
    for (int i = 0; i < 14; ++i) panel.SetStartAddress(0x1800, 0x81);
    EXPECT_EQ(panel.PageWeight(0), 15u);
    EXPECT_EQ(panel.PageWeight(1), 1u);
    panel.SetStartAddress(0x1900, 0x81);
    EXPECT_EQ(panel.PageWeight(0), 8u);
    EXPECT_EQ(panel.PageWeight(1), 0u);
    EXPECT_EQ(panel.StartAddress(), 0x1900u);
}

// Reapplying the config puts the weights back to 1 and the start address back to 0, but rows,
// columns and the display state survive.
TEST(LcdPanel, ApplyConfigResetsWeightsButKeepsTheRegisters)
{
    LcdPanel panel;
    panel.ApplyConfig(TwoPages());
    panel.SetRows(16);
    panel.SetColumns(64);
    panel.SetDisplayOn(true);
    panel.SetStartAddress(0x1800, 0x81);
    panel.SetStartAddress(0x1800, 0x81);
    panel.ApplyConfig(TwoPages());
    EXPECT_EQ(panel.PageWeight(0), 1u);
    EXPECT_EQ(panel.StartAddress(), 0u);
    const PanelSnapshot s = panel.Snapshot();
    EXPECT_EQ(s.rows, 16);
    EXPECT_EQ(s.columns, 64);
    EXPECT_TRUE(s.displayOn);
}

// A null message reads back as an empty string.
TEST(LcdPanel, MessageTakesNullAsEmpty)
{
    LcdPanel panel;
    panel.SetMessage("no panel");
    EXPECT_EQ(panel.Message(), "no panel");
    panel.SetMessage(nullptr);
    EXPECT_EQ(panel.Message(), "");
}

} // namespace

namespace {

// A panel the host has set up and the firmware has flipped pages on.
void SetUpUsedPanel(LcdPanel& a_panel)
{
    // Five alternating switches leave weights and a start address that differ from a fresh
    // panel's, so a round trip has something to prove.
    a_panel.ApplyConfig(TwoPages());
    a_panel.SetRows(16);
    a_panel.SetColumns(64);
    a_panel.SetRowStride(8);
    a_panel.SetDisplayOn(true);
    a_panel.SetBacklight(3);
    a_panel.SetMessage("busy");
    for (int i = 0; i < 5; ++i) a_panel.SetStartAddress(i % 2 == 0 ? 0x1800 : 0x1900, 0x81);
}

} // namespace

// Restoring into a panel with the same config must reproduce the saved bytes exactly, as well as
// the visible fields.
TEST(LcdPanel, ASavedStateComesBackWhole)
{
    LcdPanel used;
    SetUpUsedPanel(used);
    const std::vector<uint8_t> state = SavedState(used);

    LcdPanel fresh;
    fresh.ApplyConfig(TwoPages());
    ByteReader in(state.data(), state.size());
    ASSERT_TRUE(fresh.RestoreState(in));
    EXPECT_EQ(SavedState(fresh), state);
    EXPECT_EQ(fresh.Rows(), 16);
    EXPECT_EQ(fresh.Message(), "busy");
    EXPECT_EQ(fresh.StartAddress(), used.StartAddress());
    EXPECT_EQ(fresh.PageWeight(0), used.PageWeight(0));
    EXPECT_TRUE(fresh.Snapshot().displayOn);
}

TEST(LcdPanel, AStateThatDoesNotFitChangesNothing)
{
    LcdPanel used;
    SetUpUsedPanel(used);
    std::vector<std::vector<uint8_t>> refused = CutAndLengthened(SavedState(used));
    // A seven-byte all-zero buffer is added to the refused inputs.
    refused.push_back(std::vector<uint8_t>(7, 0));
    LcdPanel other;
    ExpectEachRefused(other, refused);
}
