/*
 * Checks how project paths are resolved. EntryFullPath joins a name from the project file to the
 * project folder, turning backslashes into slashes and folding ".", ".." and repeated separators.
 * ProjectFolder gives the folder of a project file with a trailing slash, resolving a relative
 * path against the current folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "TestFolder.h"
#include "project/ProjectPaths.h"

namespace {

struct PathCase {
    const char* folder;
    const char* name;
    const char* full;
};

// Lets googletest print a failing case as "folder + name" in place of raw bytes.
void PrintTo(const PathCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.folder << " + " << a_c.name;
}

class EntryFullPathCases : public testing::TestWithParam<PathCase> {};

TEST_P(EntryFullPathCases, NamesAreTakenAgainstTheProjectFolder)
{
    EXPECT_EQ(EntryFullPath(GetParam().folder, GetParam().name), GetParam().full);
}

// The rows show that a name starting with a slash or backslash ignores the folder, and that ".."
// stops at the root ("/work/" with "../../../x.bin" gives "/x.bin"). An empty folder leaves a
// name, even one with "..", as written.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryFullPathCases,
    testing::Values(PathCase{"/work/", "demo.bin", "/work/demo.bin"},
                    PathCase{"/work/", "sub\\demo.bin", "/work/sub/demo.bin"},
                    PathCase{"/work/", "..\\lib\\a.bin", "/lib/a.bin"},
                    PathCase{"/work/", "./a//b/./c.bin", "/work/a/b/c.bin"},
                    PathCase{"/work/", "/abs/demo.bin", "/abs/demo.bin"},
                    PathCase{"/work/", "\\abs\\demo.bin", "/abs/demo.bin"},
                    PathCase{"/work/", "../../../x.bin", "/x.bin"},
                    PathCase{"", "demo.bin", "demo.bin"},
                    PathCase{"", "../demo.bin", "../demo.bin"}));

TEST(ProjectPaths, FolderOfAnAbsoluteProjectPath)
{
    EXPECT_EQ(ProjectFolder("/work/demo.prj"), "/work/");
    // ".." in the project path is folded before the folder is taken.
    EXPECT_EQ(ProjectFolder("/work/sub/../demo.prj"), "/work/");
    EXPECT_EQ(ProjectFolder("/demo.prj"), "/");
}

TEST(ProjectPaths, RelativeProjectPathIsTakenAgainstTheCurrentFolder)
{
    TestFolder folder;
    folder.Write("sub/demo.prj", "");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    std::string relative = ProjectFolder("sub/demo.prj");
    std::string bare = ProjectFolder("demo.prj");
    // The folder is restored before the checks below, so a failing expectation cannot leave the
    // test process in the temporary folder.
    ASSERT_EQ(chdir(saved), 0);
    char real[4096];
    // The expected folder comes from realpath, so ProjectFolder's answer must have symbolic links
    // resolved as well.
    ASSERT_NE(realpath(folder.Path().c_str(), real), nullptr);
    EXPECT_EQ(relative, std::string(real) + "/sub/");
    EXPECT_EQ(bare, std::string(real) + "/");
}

} // namespace
