/*
 * Drives LRegKey against a store file in the temporary folder that TemporaryStore sets up. Values
 * written through one key read back through another key opened by path, and key and value names
 * match regardless of letter case. Each refusal arrives as an LRegistryException carrying a
 * numeric code; value operations also carry the value's name as the message, cut to 127
 * characters. Several tests read the store file directly to check the text a set leaves on disk,
 * how garbage or damaged files are read and kept in a .bad copy, and that an unchanged set does
 * not rewrite the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <filesystem>
#include <string>

#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"
#include "utility/tests/LRegKeyStoreFixture.h"

namespace {

// The exception a call throws; a test failure when it throws none.
template <class Call>
LRegistryException Refusal(Call a_call)
{
    // Returns the caught exception by value; when nothing is thrown, the test is marked failed and
    // a code -1 exception is returned so the caller's checks fail too.
    try {
        a_call();
    } catch (const LRegistryException& e) {
        return e;
    }
    ADD_FAILURE() << "no LRegistryException";
    return LRegistryException(-1, "nothing thrown");
}

class LRegKeyTest : public TemporaryStore {
protected:
    LRegKey CreateProgramKey()
    {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        return key;
    }
};

TEST_F(LRegKeyTest, NumbersAndStringsReadBackFromAFreshKey)
{
    LRegKey key = CreateProgramKey();
    key.SetDword(REG_VAL_VIEW_MODE, 16);
    // The top of the unsigned 32-bit range must come back unchanged.
    key.SetDword("Big", 0xFFFFFFFFu);
    key.SetString(REG_VAL_LAST_PATH, "/home/ann/demo/");
    // An empty string is a value of its own, readable without a refusal.
    key.SetString("Empty", "");

    LRegKey again;
    again.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    EXPECT_EQ(again.GetDword(REG_VAL_VIEW_MODE), 16u);
    EXPECT_EQ(again.GetDword("Big"), 0xFFFFFFFFu);
    EXPECT_EQ(again.GetString(REG_VAL_LAST_PATH), "/home/ann/demo/");
    EXPECT_EQ(again.GetString("Empty"), "");
}

TEST_F(LRegKeyTest, KeyAndValueNamesIgnoreLetterCase)
{
    LRegKey key;
    key.Create(LRegKey::CurrentUser(), "Software\\Torvane\\Tevrin\\MainW");
    key.SetDword("Mx1", 10);
    key.SetDword("MX1", 20); // the same value, not a second one

    LRegKey other;
    other.Open(LRegKey::CurrentUser(), "SOFTWARE\\torvane\\TEVRIN\\mainw");
    EXPECT_EQ(other.GetDword("mx1"), 20u);
    // The file keeps the spelling of the first set, "Mx1".
    EXPECT_EQ(ReadFile(StorePath()).find("MX1"), std::string::npos) << "keeps the first spelling";
    EXPECT_NE(ReadFile(StorePath()).find("[Software\\Torvane\\Tevrin\\MainW]"), std::string::npos);
}

TEST_F(LRegKeyTest, KeysOpenBelowAnotherOpenKey)
{
    LRegKey program = CreateProgramKey();
    LRegKey recent;
    recent.Create(program, REG_KEY_RECENT_FILE);
    recent.SetDword(REG_VAL_RECENT_MAX, 4);

    LRegKey viaRoot;
    viaRoot.Open(LRegKey::CurrentUser(), "software\\torvane\\Tevrin\\RecentFile");
    EXPECT_EQ(viaRoot.GetDword(REG_VAL_RECENT_MAX), 4u);

    LRegKey same;
    // Opening an empty path gives the program key itself, which has no RecentMax value (that was
    // set on the subkey), so the read gives code 2.
    same.Open(program, ""); // an empty path is the parent itself
    EXPECT_EQ(Refusal([&] { same.GetDword(REG_VAL_RECENT_MAX); }).code, 2);
}

TEST_F(LRegKeyTest, MissingKeysAndValuesAreStatusTwo)
{
    // The fresh folder has no store file yet, so even opening the program key fails with code 2.
    const LRegistryException noStore = Refusal([] { LRegKey().Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN); });
    EXPECT_EQ(noStore.code, 2);
    EXPECT_STREQ(noStore.message, "") << "key operations carry no name";

    LRegKey key = CreateProgramKey();
    EXPECT_EQ(Refusal([&] { LRegKey().Open(key, "Nowhere"); }).code, 2);
    const LRegistryException noValue = Refusal([&] { key.GetDword(REG_VAL_VIEW_MODE); });
    EXPECT_EQ(noValue.code, 2);
    EXPECT_STREQ(noValue.message, "ViewMode");
    EXPECT_EQ(Refusal([&] { key.GetString(REG_VAL_LAST_PATH); }).code, 2);
}

TEST_F(LRegKeyTest, ValueOfTheOtherTypeIsRefusedWithItsCode)
{
    LRegKey key = CreateProgramKey();
    key.SetString("Text", "abc");
    key.SetDword("Number", 7);
    key.SetString("Long", "12345"); // five bytes do not fit a number's buffer

    const LRegistryException notDword = Refusal([&] { key.GetDword("Text"); });
    EXPECT_EQ(notDword.code, LE_REG_NOT_DWORD);
    EXPECT_STREQ(notDword.message, "Text");
    const LRegistryException notString = Refusal([&] { key.GetString("Number"); });
    EXPECT_EQ(notString.code, LE_REG_NOT_STRING);
    EXPECT_STREQ(notString.message, "Number");
    // The refusal for "Long" has its own code, 234, distinct from the LE_REG_NOT_DWORD refusal for
    // "Text".
    const LRegistryException tooLong = Refusal([&] { key.GetDword("Long"); });
    EXPECT_EQ(tooLong.code, 234);
    EXPECT_STREQ(tooLong.message, "Long");
}

TEST_F(LRegKeyTest, SettingAValueOfTheOtherTypeReplacesIt)
{
    LRegKey key = CreateProgramKey();
    // The later set replaces both the type and the value, so the string read is refused
    // afterwards.
    key.SetString(REG_VAL_RECENT_MAX, "4");
    key.SetDword(REG_VAL_RECENT_MAX, 4);
    EXPECT_EQ(key.GetDword(REG_VAL_RECENT_MAX), 4u);
    EXPECT_EQ(Refusal([&] { key.GetString(REG_VAL_RECENT_MAX); }).code, LE_REG_NOT_STRING);
}

TEST_F(LRegKeyTest, ColourNamesArePaddedWithASpace)
{
    LRegKey key;
    key.Create(LRegKey::CurrentUser(), "software\\torvane\\Tevrin\\DLGStackCheck");
    char name[16];
    // The format puts a space before the number, so "ColorF0" without the space names a different
    // value, which is missing.
    std::snprintf(name, sizeof name, REG_VAL_STACK_TEXT_COLOR_FORMAT, 0);
    EXPECT_STREQ(name, "ColorF 0");
    key.SetDword(name, 0x00FF0000);
    EXPECT_EQ(key.GetDword("ColorF 0"), 0x00FF0000u);
    EXPECT_EQ(Refusal([&] { key.GetDword("ColorF0"); }).code, 2);
}

TEST_F(LRegKeyTest, LongValueNamesAreCutTo127CharactersInTheMessage)
{
    LRegKey key = CreateProgramKey();
    const std::string name(200, 'n');
    const LRegistryException missing = Refusal([&] { key.GetDword(name.c_str()); });
    EXPECT_EQ(missing.code, 2);
    // The message keeps only the first 127 characters, both for a missing value and for one of the
    // wrong type.
    EXPECT_EQ(std::string(missing.message), name.substr(0, 127));

    key.SetString(name.c_str(), "x");
    const LRegistryException wrongType = Refusal([&] { key.GetDword(name.c_str()); });
    EXPECT_EQ(wrongType.code, LE_REG_NOT_DWORD);
    EXPECT_EQ(std::string(wrongType.message), name.substr(0, 127));
}

TEST_F(LRegKeyTest, StringsReadBackUpToTheirFirstNul)
{
    // In the store's text, \x00 is a NUL inside a string; GetString stops at the first NUL, so a
    // trailing NUL reads the same as none and "Inner" gives only "C:".
    WriteStoreFile("[software\\torvane\\Tevrin]\n"
                   "\"With\"=\"C:\\\\demo\\x00\"\n"
                   "\"Without\"=\"C:\\\\demo\"\n"
                   "\"Inner\"=\"C:\\x00tail\"\n");
    LRegKey key;
    key.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    EXPECT_EQ(key.GetString("With"), "C:\\demo");
    EXPECT_EQ(key.GetString("Without"), "C:\\demo");
    EXPECT_EQ(key.GetString("Inner"), "C:");
}

TEST_F(LRegKeyTest, NullAndEmptyNamesAreTheUnnamedValue)
{
    LRegKey key = CreateProgramKey();
    // nullptr and "" name the same unnamed value for both Set and Get.
    key.SetString(nullptr, "default");
    EXPECT_EQ(key.GetString(""), "default");
    key.SetDword("", 3);
    EXPECT_EQ(key.GetDword(nullptr), 3u);
}

TEST_F(LRegKeyTest, KeysThatAreNotOpenAndBadPathsAreRefused)
{
    LRegKey closed;
    // Code 6 for any use of a key never opened, including its use as a parent.
    EXPECT_EQ(Refusal([&] { closed.GetDword("X1"); }).code, 6);
    EXPECT_EQ(Refusal([&] { closed.SetDword("X1", 1); }).code, 6);
    EXPECT_EQ(Refusal([&] { LRegKey().Create(closed, "Sub"); }).code, 6);

    // An empty part (doubled separator), a leading separator and a trailing separator each give
    // 161, leave the key closed and write nothing.
    for (const char* path : {"software\\\\torvane", "\\software", "software\\"}) {
        LRegKey key;
        EXPECT_EQ(Refusal([&] { key.Create(LRegKey::CurrentUser(), path); }).code, 161) << path;
        EXPECT_FALSE(key.IsOpen());
    }
    EXPECT_FALSE(std::filesystem::exists(StorePath())) << "nothing was written";

    // "k" plus 511 times "\k" is exactly 512 levels, which Create accepts; one more level is
    // refused.
    std::string deep = "k";
    for (int i = 1; i < 512; ++i) deep += "\\k";
    LRegKey deepest;
    deepest.Create(LRegKey::CurrentUser(), deep.c_str());
    EXPECT_EQ(Refusal([&] { LRegKey().Create(deepest, "k"); }).code, 161) << "keys nest at most 512 deep";
}

TEST_F(LRegKeyTest, AFailedOpenLeavesTheKeyAsItWas)
{
    LRegKey key = CreateProgramKey();
    key.SetDword("Kept", 1);
    // The failed Open leaves the key still open on the program key.
    EXPECT_EQ(Refusal([&] { key.Open(LRegKey::CurrentUser(), "software\\missing"); }).code, 2);
    EXPECT_EQ(key.GetDword("Kept"), 1u);
}

TEST_F(LRegKeyTest, EverySetIsInTheFileWhenItReturns)
{
    LRegKey key = CreateProgramKey();
    key.SetDword(REG_VAL_VIEW_MODE, 0x2A);
    // A dword is written as eight lowercase hex digits, so 0x2A becomes 0000002a; in a string,
    // quotes and backslashes get a backslash before them.
    EXPECT_NE(ReadFile(StorePath()).find("\"ViewMode\"=dword:0000002a"), std::string::npos);
    key.SetString(REG_VAL_LAST_PATH, "/a \"quoted\" \\ path/");
    EXPECT_NE(ReadFile(StorePath()).find("\"LastPath\"=\"/a \\\"quoted\\\" \\\\ path/\""), std::string::npos);
}

TEST_F(LRegKeyTest, AKeyRemovedFromTheStoreIsReportedGone)
{
    LRegKey key = CreateProgramKey();
    key.SetDword("X1", 1);
    // With the file gone, reads and writes through the open key give 1018 until Create makes the
    // key again.
    std::filesystem::remove(StorePath());
    EXPECT_EQ(Refusal([&] { key.GetDword("X1"); }).code, 1018);
    EXPECT_EQ(Refusal([&] { key.SetDword("X1", 2); }).code, 1018);
    key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    key.SetDword("X1", 2);
    EXPECT_EQ(key.GetDword("X1"), 2u);
}

TEST_F(LRegKeyTest, TheStoreFollowsTheEnvironment)
{
    CreateProgramKey().SetDword("Here", 1);
    const std::string other = m_strRoot + "/other";
    // The store location follows the variable's current value, so the new folder has no store yet
    // and the next Create writes a file there.
    setenv("XDG_CONFIG_HOME", other.c_str(), 1);
    EXPECT_EQ(Refusal([] { LRegKey().Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN); }).code, 2);
    CreateProgramKey().SetDword("There", 2);
    EXPECT_TRUE(std::filesystem::exists(other + "/torvane/settings.reg"));
}

TEST_F(LRegKeyTest, GarbageReadsAsAnEmptyTreeAndTheFirstWriteKeepsIt)
{
    // A NUL, high bytes, an unclosed bracket and an unreadable value line: none of it parses into
    // a key.
    const char bytes[] = "\x00\xFF[\n\"\\q\"=zz\n\x7F\x80";
    const std::string garbage(bytes, sizeof bytes - 1);
    WriteStoreFile(garbage);
    EXPECT_EQ(Refusal([] { LRegKey().Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN); }).code, 2);
    LRegKey root = LRegKey::CurrentUser();
    EXPECT_EQ(Refusal([&] { root.GetDword("X"); }).code, 2);
    EXPECT_EQ(ReadFile(StorePath()), garbage) << "reading never writes";

    LRegKey key = CreateProgramKey();
    key.SetDword("X1", 5);
    EXPECT_EQ(key.GetDword("X1"), 5u);
    // The first write keeps the unreadable text beside the store as settings.reg.bad before
    // writing a new file.
    EXPECT_EQ(ReadFile(StorePath() + ".bad"), garbage);
}

TEST_F(LRegKeyTest, UnderstoodLinesOfADamagedFileSurviveAWrite)
{
    // The bad dword line and the section with a doubled separator, together with the value below
    // it, are dropped; 0x64 in the MainW section is the 100 read back through REG_VAL_MAIN_LEFT
    // after the write of S1.
    WriteStoreFile("[software\\torvane\\Tevrin]\n"
                   "\"ViewMode\"=dword:00000010\n"
                   "\"Broken\"=dword:xyz\n"
                   "[software\\\\bad]\n"
                   "\"Lost\"=dword:00000001\n"
                   "[software\\torvane\\Tevrin\\MainW]\n"
                   "\"Mx1\"=dword:00000064\n");
    LRegKey key;
    key.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    EXPECT_EQ(key.GetDword(REG_VAL_VIEW_MODE), 16u);
    EXPECT_EQ(Refusal([&] { key.GetDword("Broken"); }).code, 2);
    key.SetDword("S1", 500);

    LRegKey mainWindow;
    mainWindow.Open(key, REG_KEY_MAIN_WINDOW);
    EXPECT_EQ(mainWindow.GetDword(REG_VAL_MAIN_LEFT), 100u);
    EXPECT_EQ(key.GetDword(REG_VAL_VIEW_MODE), 16u);
    EXPECT_NE(ReadFile(StorePath() + ".bad").find("\"Lost\""), std::string::npos);
}

TEST_F(LRegKeyTest, AnUnchangedSetLeavesTheFileAlone)
{
    LRegKey key = CreateProgramKey();
    key.SetDword("X1", 1);
    // A rewrite renames a new file over the store, so an unchanged inode shows that neither the
    // same value under another letter case nor a Create of an existing key wrote anything.
    const auto inode = [&] {
        struct stat info{};
        stat(StorePath().c_str(), &info);
        return info.st_ino;
    };
    const ino_t first = inode();
    key.SetDword("x1", 1);
    key.Create(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
    EXPECT_EQ(inode(), first) << "a rewrite would have renamed a new file in";
}

} // namespace
