/*
 * Checks the path helpers. GetFolder keeps a path up to and including its last '/'.
 * SetTrailingBackslash adds or strips one trailing '/' according to its flag. GetModuleFolder
 * names the folder holding the running program, and GetFolder stops the process on a null path.
 * The first two run from tables through value-parameterized suites, and each PrintTo overload
 * makes gtest name a failing case by its path instead of by raw bytes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "utility/PathHelpers.h"

namespace {

struct FolderCase {
    const char* path;
    const char* folder;
};

void PrintTo(const FolderCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.path;
}

class GetFolderCases : public testing::TestWithParam<FolderCase> {};

TEST_P(GetFolderCases, KeepsEverythingUpToTheLastSeparator)
{
    EXPECT_EQ(GetFolder(GetParam().path), GetParam().folder);
}

// "C:demo.prj" and "sub\\demo.bin" both give an empty folder, so neither ':' nor '\\' counts as a
// separator; only '/' does.
INSTANTIATE_TEST_SUITE_P(Table, GetFolderCases,
                         testing::Values(FolderCase{"/work/demo.prj", "/work/"},
                                         FolderCase{"demo.prj", ""}, FolderCase{"C:demo.prj", ""},
                                         FolderCase{"/demo.prj", "/"}, FolderCase{"/work/", "/work/"},
                                         FolderCase{"a/b/c", "a/b/"}, FolderCase{"", ""},
                                         FolderCase{"sub\\demo.bin", ""}));

struct TrailingCase {
    const char* path;
    int flag;
    const char* result;
};

void PrintTo(const TrailingCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.path << " flag " << a_c.flag;
}

class SetTrailingCases : public testing::TestWithParam<TrailingCase> {};

TEST_P(SetTrailingCases, AddsOrRemovesOneSeparator)
{
    std::string path = GetParam().path;
    SetTrailingBackslash(path, GetParam().flag);
    EXPECT_EQ(path, GetParam().result);
}

// Only flag 1 adds a slash: flag 2 strips like 0 does, and "/work//" loses just one of its two
// slashes.
INSTANTIATE_TEST_SUITE_P(Table, SetTrailingCases,
                         testing::Values(TrailingCase{"/work/", 1, "/work/"},
                                         TrailingCase{"/work/", 0, "/work"},
                                         TrailingCase{"/work", 1, "/work/"},
                                         TrailingCase{"/work", 0, "/work"},
                                         TrailingCase{"/work//", 0, "/work/"},
                                         TrailingCase{"/work/", 2, "/work"},
                                         TrailingCase{"", 0, ""}, TrailingCase{"", 1, "/"}));

TEST(PathHelpers, ModuleFolderIsTheFolderOfThisProgram)
{
    std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // The test program itself lies in that folder.
    char self[4096] = {};
    // readlink writes no terminating NUL; the zeroed buffer and the size minus one keep one in
    // place.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // rfind at position 0 is a prefix test: the executable path must begin with the folder.
    EXPECT_EQ(std::string(self).rfind(folder, 0), 0u);
    // No further '/' after the folder means the program lies directly in it and not in a
    // subfolder.
    EXPECT_EQ(std::string(self).find('/', folder.size()), std::string::npos);
}

TEST(PathHelpersDeathTest, NullPathStops)
{
    // The death message must contain the parameter name, which the failing check prints.
    EXPECT_DEATH(GetFolder(nullptr), "a_zPath");
}

} // namespace
