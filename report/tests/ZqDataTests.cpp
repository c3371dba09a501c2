// ZqData ("ZqData.dll") through its one export, loaded the way the program loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "report/templates/SaveHtmlFile.h"
#include "report/tests/TempFolder.h"

namespace {

class ZqDataLibrary : public ::testing::Test {
protected:
    void* handle = nullptr;
    SaveHtmlFileFunction saveHtmlFile = nullptr;
    TempFolder folder;

    void SetUp() override
    {
        // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps
        // the library's symbols out of the global namespace.
        handle = dlopen(ZQDATA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        saveHtmlFile = reinterpret_cast<SaveHtmlFileFunction>(dlsym(handle, "SaveHtmlFile"));
        ASSERT_NE(saveHtmlFile, nullptr);
    }
    void TearDown() override
    {
        // handle is still null when SetUp failed before dlopen succeeded.
        if (handle != nullptr) dlclose(handle);
    }
};

TEST_F(ZqDataLibrary, IsNamedLikeTheProgramExpects)
{
    EXPECT_EQ(std::filesystem::path(ZQDATA_LIBRARY_PATH).filename(), "ZqData.dll");
}

TEST_F(ZqDataLibrary, WritesTheTemplateByteForByte)
{
    const std::string expected = ReadBytes(RK4410_TEMPLATE_SOURCE);
    ASSERT_FALSE(expected.empty());
    const std::string path = folder.At("HTM1");
    // The export returns 1 on success and 0 on failure, as the other tests show.
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", path.c_str()), 1);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(ZqDataLibrary, TruncatesAnExistingFile)
{
    // The file already holds other content; matching the template afterwards shows that none of
    // the old bytes remain.
    const std::string path = folder.Write("HTM2", std::string(200000, 'x'));
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", path.c_str()), 1);
    EXPECT_EQ(ReadBytes(path), ReadBytes(RK4410_TEMPLATE_SOURCE));
}

TEST_F(ZqDataLibrary, NamesIgnoreLetterCaseAsResourceNamesDo)
{
    const std::string path = folder.At("HTM3");
    EXPECT_EQ(saveHtmlFile("rk4410_htm", path.c_str()), 1);
    EXPECT_EQ(ReadBytes(path), ReadBytes(RK4410_TEMPLATE_SOURCE));
}

TEST_F(ZqDataLibrary, UnknownNameFailsWithoutMakingTheFile)
{
    // Near misses: another model, the model without _HTM, an empty name and a trailing space; none
    // may leave a file behind.
    for (const char* name : {"RK4411_HTM", "RK4410", "", "RK4410_HTM "}) {
        SCOPED_TRACE(name);
        const std::string path = folder.At("unknown");
        EXPECT_EQ(saveHtmlFile(name, path.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_EQ(saveHtmlFile(nullptr, folder.At("null").c_str()), 0);
}

TEST_F(ZqDataLibrary, PathThatCannotBeCreatedFails)
{
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", folder.At("no/such/folder/HTM").c_str()), 0);
    // This path names an existing folder, which cannot be opened as a file.
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", folder.Path().c_str()), 0);
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", nullptr), 0);
}

TEST_F(ZqDataLibrary, ShortWriteFails)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Writes to /dev/full fail for lack of space, so a write that stops short must give 0.
    EXPECT_EQ(saveHtmlFile("RK4410_HTM", "/dev/full"), 0);
}

TEST_F(ZqDataLibrary, ExportsNothingElse)
{
    // Internal names, both data and a C++ function, must not be reachable through dlsym.
    for (const char* name : {"g_rk4410Htm", "g_rk4410HtmSize", "_Z18FindStoredTemplatePKc"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dlsym(handle, name), nullptr);
    }
}
} // namespace
