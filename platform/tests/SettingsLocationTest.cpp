/*
 * Tests SettingsLocation: Folder picks the settings folder from XDG_CONFIG_HOME when it is
 * absolute, otherwise from HOME plus .config, and without HOME from the password database;
 * MakeFolder creates a folder with its missing parents. ScopedVariable sets the environment for
 * each case and puts it back when the scope ends.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/SettingsLocation.h"

namespace {

// Sets or clears one environment variable for the length of a scope.
class ScopedVariable {
public:
    // The name is kept as a pointer, so it must outlive the object; the earlier value, if there
    // was one, is saved for restoring.
    ScopedVariable(const char* a_zName, const char* a_zValue) : m_zName(a_zName)
    {
        if (const char* old = std::getenv(a_zName)) m_old = old;
        if (a_zValue != nullptr) {
            setenv(a_zName, a_zValue, 1);
        } else {
            unsetenv(a_zName);
        }
    }
    ~ScopedVariable()
    {
        // Restores the saved value, or removes a variable that was unset before.
        if (m_old) {
            setenv(m_zName, m_old->c_str(), 1);
        } else {
            unsetenv(m_zName);
        }
    }

private:
    const char* m_zName;
    std::optional<std::string> m_old;
};

struct LocationCase {
    const char* config;
    const char* home;
    const char* folder;
};

TEST(SettingsLocation, FollowsTheXdgRules)
{
    // A trailing slash is dropped, an unset, empty or relative XDG_CONFIG_HOME falls back to HOME,
    // and "/" gives "/torvane".
    const LocationCase cases[] = {
        {"/cfg", "/home/ann", "/cfg/torvane"},
        {"/cfg/", "/home/ann", "/cfg/torvane"},
        {nullptr, "/home/ann", "/home/ann/.config/torvane"},
        {"", "/home/ann/", "/home/ann/.config/torvane"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/torvane"},
        {"/", "/home/ann", "/torvane"},
    };
    for (const LocationCase& c : cases) {
        // Both variables are restored at the end of each iteration, so the cases do not leak into
        // each other or other tests.
        ScopedVariable config("XDG_CONFIG_HOME", c.config);
        ScopedVariable home("HOME", c.home);
        std::string folder;
        EXPECT_EQ(SettingsLocation::Folder(folder), 0);
        EXPECT_EQ(folder, c.folder) << (c.config ? c.config : "(unset)");
    }
}

TEST(SettingsLocation, WithoutHomeThePasswordDatabaseAnswers)
{
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    std::string folder;
    const int32_t rc = SettingsLocation::Folder(folder);
    // The answer depends on the system's user entry, so both outcomes are accepted.
    if (rc == 0) {
        EXPECT_EQ(folder.front(), '/');
        // 16 is the length of "/.config/torvane".
        EXPECT_EQ(folder.substr(folder.size() - 16), "/.config/torvane");
    } else {
        EXPECT_EQ(rc, ENOENT); // a user without an entry
    }
}

TEST(SettingsLocation, MakeFolderMakesTheMissingParentsPrivately)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-loc-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern + "/a/b/torvane";
    EXPECT_EQ(SettingsLocation::MakeFolder(folder), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The new folder is readable, writable and searchable by its owner only.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(SettingsLocation::MakeFolder(folder), 0) << "an existing folder is fine";
    std::ofstream(pattern + "/file") << "x";
    // A file where a folder should be, or as one of its parents, gives ENOTDIR.
    EXPECT_EQ(SettingsLocation::MakeFolder(pattern + "/file"), ENOTDIR);
    EXPECT_EQ(SettingsLocation::MakeFolder(pattern + "/file/sub"), ENOTDIR);
    std::filesystem::remove_all(pattern);
}

} // namespace
