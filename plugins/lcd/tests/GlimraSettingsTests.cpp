// The window's settings under software\torvane\GLIMRA.
#include <gtest/gtest.h>

#include "plugins/lcd/model/GlimraSettings.h"
#include "plugins/lcd/tests/TemporarySettings.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

class GlimraSettings : public ::testing::Test {
protected:
    // Opens or creates REG_KEY_GLIMRA under the current user, so a test can write raw values that
    // RestoreGlimraSettings will then read.
    LRegKey Key()
    {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_GLIMRA);
        return key;
    }
    TemporarySettings m_store;
};

// With nothing stored, no rectangle is restored, the colours come from scheme 0 and all four
// custom colours are WHITE.
TEST_F(GlimraSettings, FirstRunGivesSchemeZeroAndWhiteButtons)
{
    const RestoredSettings s = RestoreGlimraSettings();
    EXPECT_FALSE(s.hasRect);
    EXPECT_EQ(s.colours.colorNumber, 0u);
    EXPECT_EQ(s.colours.inUse, SchemeColours(0));
    EXPECT_EQ(s.colours.custom, (ColourSet{WHITE, WHITE, WHITE, WHITE}));
}

TEST_F(GlimraSettings, SavedSettingsComeBack)
{
    ColourState colours;
    colours.colorNumber = 5;
    colours.inUse = {1, 2, 3, 4};
    colours.custom = {5, 6, 7, 8};
    SaveGlimraSettings({10, 20, 110, 70}, colours);
    const RestoredSettings s = RestoreGlimraSettings();
    ASSERT_TRUE(s.hasRect);
    EXPECT_EQ(s.rect.left, 10);
    EXPECT_EQ(s.rect.top, 20);
    EXPECT_EQ(s.rect.right, 110);
    EXPECT_EQ(s.rect.bottom, 70);
    EXPECT_EQ(s.colours.colorNumber, 5u);
    EXPECT_EQ(s.colours.inUse, (ColourSet{1, 2, 3, 4}));
    EXPECT_EQ(s.colours.custom, (ColourSet{5, 6, 7, 8}));
    // customRead counts the custom colours actually read; all four stored gives 4.
    EXPECT_EQ(s.customRead, 4);
}

// For a stored scheme number the colours in use come from SchemeColours, not from the stored inUse
// values.
TEST_F(GlimraSettings, ASchemeNumberTakesItsColoursFromTheTable)
{
    ColourState colours;
    colours.colorNumber = 2;
    colours.inUse = {1, 2, 3, 4}; // stale values are not read for a scheme
    SaveGlimraSettings({0, 0, 10, 10}, colours);
    EXPECT_EQ(RestoreGlimraSettings().colours.inUse, SchemeColours(2));
}

// A number past the scheme table, here 7, is restored as CUSTOM_SCHEME, and the stored inUse
// values are read back.
TEST_F(GlimraSettings, NumbersAboveTheSchemesReadTheirColours)
{
    ColourState colours;
    colours.colorNumber = 7;
    colours.inUse = {1, 2, 3, 4};
    SaveGlimraSettings({0, 0, 10, 10}, colours);
    const RestoredSettings s = RestoreGlimraSettings();
    EXPECT_EQ(s.colours.colorNumber, CUSTOM_SCHEME);
    EXPECT_EQ(s.colours.inUse, (ColourSet{1, 2, 3, 4}));
}

// Overwriting CFColor0 with text makes the read fail after two custom colours. The other two
// custom colours stay WHITE and the scheme drops to 0, but the rectangle read earlier is kept.
TEST_F(GlimraSettings, AFailureFallsBackToSchemeZeroAndKeepsWhatWasRead)
{
    ColourState colours;
    colours.colorNumber = 3;
    colours.custom = {5, 6, 7, 8};
    SaveGlimraSettings({10, 20, 110, 70}, colours);
    Key().SetString("CFColor0", "not a number");
    const RestoredSettings s = RestoreGlimraSettings();
    EXPECT_TRUE(s.hasRect);
    EXPECT_EQ(s.customRead, 2);
    EXPECT_EQ(s.colours.custom, (ColourSet{5, 6, WHITE, WHITE}));
    EXPECT_EQ(s.colours.colorNumber, 0u);
    EXPECT_EQ(s.colours.inUse, SchemeColours(0));
}

// Only three of the four rectangle values exist, so hasRect stays false and the colours stay at
// scheme 0.
TEST_F(GlimraSettings, AMissingRectangleValueStopsBeforeTheWindowMoves)
{
    LRegKey key = Key();
    key.SetDword("Mx1", 1);
    key.SetDword("Mx2", 2);
    key.SetDword("My1", 3);
    const RestoredSettings s = RestoreGlimraSettings();
    EXPECT_FALSE(s.hasRect);
    EXPECT_EQ(s.colours.inUse, SchemeColours(0));
}

} // namespace
