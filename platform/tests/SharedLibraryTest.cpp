/*
 * Tests SharedLibrary, which opens a library only by full path, looks up exports with Symbol or
 * the typed Function, reports failures through LastError and can tell whether a path is already
 * loaded. The C library serves as the subject because it is always present, and moving a
 * SharedLibrary transfers its open handle.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SharedLibrary.h"

namespace {

// The full path of the C library this program runs with: always loaded, so opening and
// closing it here never takes it out of the process.
std::string CLibraryPath()
{
    Dl_info info{};
    // dladdr names the loaded object that holds puts; any failure gives an empty path, which the
    // tests assert against.
    if (dladdr(reinterpret_cast<void*>(&std::puts), &info) == 0 || info.dli_fname == nullptr) return {};
    // canonical resolves links so the path is the real file and counts as a full path.
    return std::filesystem::canonical(info.dli_fname).string();
}

TEST(SharedLibraryTest, OpensByFullPathAndFindsExports)
{
    const std::string path = CLibraryPath();
    ASSERT_FALSE(path.empty());
    SharedLibrary library;
    ASSERT_TRUE(library.Open(path)) << library.LastError();
    EXPECT_TRUE(library.IsOpen());
    // The lookup returns the address the program itself uses, since both refer to the same loaded
    // copy.
    EXPECT_EQ(library.Symbol("puts"), reinterpret_cast<void*>(&std::puts));
    EXPECT_EQ(library.Function<int (*)(const char*)>("puts"), &std::puts);
    EXPECT_EQ(library.Symbol("NoSuchExportAnywhere"), nullptr);
    EXPECT_TRUE(SharedLibrary::IsLoaded(path));
    library.Close();
    EXPECT_FALSE(library.IsOpen());
    // After Close no exports are found.
    EXPECT_EQ(library.Symbol("puts"), nullptr);
}

TEST(SharedLibraryTest, RefusesEverythingButAFullPath)
{
    const std::string path = CLibraryPath();
    ASSERT_FALSE(path.empty());
    const std::filesystem::path file(path);
    // The library's own name would be found by the system's search, and a relative path
    // from its folder by the current folder: neither may load.
    const std::filesystem::path before = std::filesystem::current_path();
    // Switching to the library's folder makes "./name" resolvable if relative paths were accepted;
    // the old folder is restored afterwards.
    std::filesystem::current_path(file.parent_path());
    for (const std::string& name : {file.filename().string(), "./" + file.filename().string(), std::string()}) {
        SharedLibrary library;
        EXPECT_FALSE(library.Open(name)) << name;
        EXPECT_FALSE(library.IsOpen());
        EXPECT_FALSE(library.LastError().empty());
        EXPECT_FALSE(SharedLibrary::IsLoaded(name));
    }
    std::filesystem::current_path(before);
}

TEST(SharedLibraryTest, MissingOrInvalidFileFailsWithAReason)
{
    std::string folder = (std::filesystem::temp_directory_path() / "tevrin-lib-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string notALibrary = folder + "/text.dll";
    // A text file with a library-like name must fail to load too, with a reason.
    std::ofstream(notALibrary) << "not a library\n";

    for (const std::string& path : {folder + "/missing.dll", notALibrary}) {
        SharedLibrary library;
        EXPECT_FALSE(library.Open(path)) << path;
        EXPECT_FALSE(library.LastError().empty());
        EXPECT_FALSE(SharedLibrary::IsLoaded(path));
    }
    std::filesystem::remove_all(folder);
}

TEST(SharedLibraryTest, MovingHandsOverTheReference)
{
    SharedLibrary first;
    ASSERT_TRUE(first.Open(CLibraryPath()));
    SharedLibrary second(std::move(first));
    // The moved-from object no longer holds the handle; only the new owner can look up exports.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_NE(second.Symbol("puts"), nullptr);
    SharedLibrary third;
    third = std::move(second);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(third.Symbol("puts"), nullptr);
}

} // namespace
