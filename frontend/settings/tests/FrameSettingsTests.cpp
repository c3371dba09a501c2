/*
 * Each test points XDG_CONFIG_HOME at a fresh temporary folder and restores it afterwards. The
 * settings tree is round-tripped, and single values are seeded or replaced with the wrong type
 * through Key to check how loading stops at the first fault.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/settings/FrameSettings.h"
#include "utility/LException.h"
#include "utility/LRecentFileList.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

class FrameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous value is kept so that TearDown can put it back, or unset the variable when
        // there was none.
        if (const char* saved = std::getenv("XDG_CONFIG_HOME")) m_saved = saved, m_hadSaved = true;
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadSaved) setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // Create opens the path under the current user, making any keys that do not exist, so seeding
    // works on an empty store.
    static LRegKey Key(const std::string& a_path)
    {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), a_path.c_str());
        return key;
    }
    // A minimal recent list (MAX 4, current 1, one "PATH00" entry), enough for Load to yield one
    // entry.
    static void SeedRecent(const char* a_zPath)
    {
        LRegKey recent = Key(std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_RECENT_FILE);
        recent.SetDword(REG_VAL_RECENT_MAX, 4);
        recent.SetDword(REG_VAL_RECENT_CURRENT, 1);
        recent.SetString("PATH00", a_zPath);
    }

    std::string m_root, m_saved;
    bool m_hadSaved = false;
};

// Every field differs from its default, so a round trip that lost any field would fail the
// equality.
FrameSettings Sample()
{
    FrameSettings s;
    s.lastPath = "/home/fw/proj/";
    s.mainWindow = SettingsRect{10, 20, 1010, 820};
    s.topRowHeight = 321;
    s.secondRowHeight = 222;
    s.listingWidth = 640;
    s.viewMode = 0;
    s.registerReport = SettingsRect{1, 2, 301, 402};
    s.watch = SettingsRect{5, 6, 205, 306};
    s.stackCheck = SettingsRect{7, 8, 207, 508};
    for (size_t i = 0; i < s.stackColors.size(); ++i) s.stackColors[i] = StackColorSetting{uint32_t(i), uint32_t(0x100 + i)};
    return s;
}

TEST_F(FrameSettingsTest, AFirstStartKeepsTheDefaultsAndAClosedWindowWritesTheWholeTree)
{
    FrameSettings loaded;
    LRecentFileList recent;
    // An empty store faults on the first read, so loading returns false and nothing moves from the
    // defaults.
    EXPECT_FALSE(LoadFrameSettings(loaded, recent));
    EXPECT_EQ(loaded, FrameSettings{});
    EXPECT_EQ(loaded.topRowHeight, 500);
    EXPECT_EQ(loaded.listingWidth, 700);
    EXPECT_TRUE(recent.Entries().empty());

    SeedRecent("/home/fw/a.prj");
    LRecentFileList saved;
    LoadFrameSettings(loaded, saved); // fills the recent list, then stops at "LastPath"
    ASSERT_EQ(saved.Entries().size(), 1u);
    // With the recent list and every field set, saving succeeds and a second load returns true and
    // equal values.
    ASSERT_TRUE(SaveFrameSettings(Sample(), saved));

    FrameSettings again;
    LRecentFileList recentAgain;
    ASSERT_TRUE(LoadFrameSettings(again, recentAgain));
    EXPECT_EQ(again, Sample());
    EXPECT_EQ(recentAgain.Entries(), saved.Entries());

    // The colour values carry a space before a one-digit index.
    LRegKey stack;
    stack.Open(LRegKey::CurrentUser(), (std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_STACK_CHECK).c_str());
    EXPECT_EQ(stack.GetDword("ColorB 5"), 0x105u);
    // The colour name without the space is absent, so reading it throws.
    EXPECT_THROW(stack.GetDword("ColorF0"), LRegistryException);
}

TEST_F(FrameSettingsTest, TheFirstFaultEndsLoadingAndLaterSettingsKeepTheirDefaults)
{
    LRecentFileList recent;
    ASSERT_TRUE(SaveFrameSettings(Sample(), recent));
    // "MAX" stored as a string: the recent list is the first thing read.
    Key(std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_RECENT_FILE).SetString(REG_VAL_RECENT_MAX, "4");
    FrameSettings loaded;
    EXPECT_FALSE(LoadFrameSettings(loaded, recent));
    EXPECT_EQ(loaded, FrameSettings{});

    // A fault in the middle: what came before it stays, the top row falls back to 500.
    Key(std::string(REG_KEY_TEVRIN) + "\\" + REG_KEY_RECENT_FILE).SetDword(REG_VAL_RECENT_MAX, 4);
    // A string where ViewMode expects a number makes that read fail. Values read before it hold
    // Sample's values, topRowHeight is forced back to 500 even though 321 was read, and viewMode
    // and the later windows keep their defaults.
    Key(std::string(REG_KEY_TEVRIN)).SetString(REG_VAL_VIEW_MODE, "hex");
    FrameSettings partial;
    EXPECT_FALSE(LoadFrameSettings(partial, recent));
    EXPECT_EQ(partial.lastPath, "/home/fw/proj/");
    EXPECT_EQ(partial.mainWindow, Sample().mainWindow);
    EXPECT_EQ(partial.listingWidth, 640);
    EXPECT_EQ(partial.topRowHeight, 500);
    EXPECT_EQ(partial.viewMode, 1);
    EXPECT_FALSE(partial.watch.has_value());
}

} // namespace
