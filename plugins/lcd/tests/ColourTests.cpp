// Gray palette, colour schemes, the dialog's choice and the popup's recency ranks.
#include <gtest/gtest.h>

#include "plugins/lcd/model/ColourPopupPalette.h"
#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/model/GrayPalette.h"

namespace {

TEST(GrayPalette, StepsEachChannelFromOffToOn)
{
    const GrayPalette scheme0 = BuildGrayPalette(0x0077A287, 0x00000000);
    // red 0x87 -> 0: step -9; green 0xA2 -> 0: step -10; blue 0x77 -> 0: step -7
    EXPECT_EQ(scheme0[0], 0x0077A287u);
    EXPECT_EQ(scheme0[1], 0x0070987Eu);
    EXPECT_EQ(scheme0[14], 0x00151609u);
    EXPECT_EQ(scheme0[15], 0x00000000u);

    const GrayPalette rising = BuildGrayPalette(0xFF1E1E1E, 0x0025E7FF);
    EXPECT_EQ(rising[0], 0x001E1E1Eu); // the top byte of level 0 is cleared
    EXPECT_EQ(rising[1], 0x001E2B2Du); // steps 0, 13, 15
    EXPECT_EQ(rising[15], 0x0025E7FFu);

    // Level 15 keeps its colour whole; a step of 1/15 rounds to nothing.
    const GrayPalette flat = BuildGrayPalette(0x00000000, 0xAB00000E);
    EXPECT_EQ(flat[14], 0x00000000u);
    EXPECT_EQ(flat[15], 0xAB00000Eu);
}

TEST(ColourSchemes, Table)
{
    EXPECT_EQ(SchemeColours(0), (ColourSet{0x00638E73, 0x00ADAD97, 0x0077A287, 0x00000000}));
    EXPECT_EQ(SchemeColours(1), (ColourSet{0x00000000, 0x00BBC91C, 0x001E1E1E, 0x0000FF00}));
    EXPECT_EQ(SchemeColours(2), (ColourSet{0x00000000, 0x0023545C, 0x001E1E1E, 0x0025E7FF}));
    EXPECT_EQ(SchemeColours(3), (ColourSet{0x00000000, 0x00702636, 0x001E1E1E, 0x00FF7895}));
    EXPECT_EQ(SchemeColours(4), (ColourSet{0x00000000, 0x00BDBDFF, 0x001E1E1E, 0x000000FF}));
}

TEST(ColourSchemes, TheDialogsChoice)
{
    ColourState state;
    EXPECT_FALSE(ApplySchemeSelection(state, 0));
    EXPECT_TRUE(ApplySchemeSelection(state, 2));
    EXPECT_EQ(state.colorNumber, 2u);
    EXPECT_EQ(state.inUse, SchemeColours(2));

    state.custom = {1, 2, 3, 4};
    EXPECT_TRUE(ApplySchemeSelection(state, CUSTOM_SCHEME));
    EXPECT_EQ(state.inUse, (ColourSet{1, 2, 3, 4}));
    state.custom.f1 = 9;
    // The custom scheme is taken again even when it is the one in use.
    EXPECT_TRUE(ApplySchemeSelection(state, CUSTOM_SCHEME));
    EXPECT_EQ(state.inUse.f1, 9u);
}

TEST(ColourPopupPalette, ChoosingMovesACellToTheFront)
{
    ColourPopupPalette palette;
    EXPECT_EQ(palette.Choose(13), 0x000000FFu); // rank 14
    EXPECT_EQ(palette.Rank(13), 1);
    EXPECT_EQ(palette.Rank(0), 2);  // was 1
    EXPECT_EQ(palette.Rank(11), 18); // was 18, behind 14: unchanged
    EXPECT_EQ(palette.Rank(15), 11); // was 10
}

TEST(ColourPopupPalette, OtherColoursReplaceTheLeastRecentlyChosen)
{
    ColourPopupPalette palette;
    EXPECT_EQ(palette.ChooseOther(0x00123456), 10);
    EXPECT_EQ(palette.Colour(10), 0x00123456u);
    EXPECT_EQ(palette.Rank(10), 1);
    EXPECT_EQ(palette.ChooseOther(0x00654321), 9); // rank 19, now 20
    EXPECT_EQ(palette.Colour(9), 0x00654321u);
    // A colour already there is chosen, nothing replaced.
    EXPECT_EQ(palette.ChooseOther(0x00808080), 12);
    EXPECT_EQ(palette.Colour(11), 0x00A4A0A0u);
    EXPECT_EQ(palette.Rank(12), 1);
}

} // namespace
