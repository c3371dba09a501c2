/*
 * Checks GetFileLength and GetFileTimes against files written into a fresh temporary folder per
 * test. Times come back as nanoseconds since the epoch, matching what utimensat set, and each time
 * output may be null. A file that cannot be queried gives an LException whose code is the errno
 * and whose message is empty.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "utility/FileInfo.h"

namespace {

class FileInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fileinfo-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern string becomes the new folder's
        // name; a failure stops the test before m_folder is used.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file holds all its
        // bytes before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string m_folder;
};

TEST_F(FileInfoTest, LengthIsTheSizeInBytes)
{
    EXPECT_EQ(GetFileLength(Write("empty.bin", "").c_str()), 0u);
    EXPECT_EQ(GetFileLength(Write("demo.bin", std::string(5000, 'x')).c_str()), 5000u);
}

TEST_F(FileInfoTest, LastWriteTimeIsTheModificationTime)
{
    std::string path = Write("demo.bin", "abc");
    // The expected values are seconds times 1e9 plus nanoseconds: 1700000000 s and 123456789 ns
    // give 1700000000123456789.
    struct timespec times[2] = {{1000, 5}, {1700000000, 123456789}}; // access, modification
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    uint64_t creation = 0, access = 0, write = 0;
    GetFileTimes(path.c_str(), &creation, &access, &write);
    EXPECT_EQ(write, 1700000000ull * 1000000000ull + 123456789ull);
    EXPECT_EQ(access, 1000ull * 1000000000ull + 5ull);
    // Creation time cannot be set here, so only its presence is checked.
    EXPECT_NE(creation, 0u);
    // Each output is optional.
    uint64_t alone = 0;
    EXPECT_NO_THROW(GetFileTimes(path.c_str(), nullptr, nullptr, &alone));
    EXPECT_EQ(alone, write);
    EXPECT_NO_THROW(GetFileTimes(path.c_str(), nullptr, nullptr, nullptr));
}

TEST_F(FileInfoTest, ALaterWriteGivesALargerTime)
{
    std::string path = Write("demo.bin", "abc");
    // UTIME_OMIT leaves the access time as it is; the modification time is moved into the past, so
    // the rewrite below must give a larger value.
    struct timespec early[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), early, 0), 0);
    uint64_t before = 0, after = 0;
    GetFileTimes(path.c_str(), nullptr, nullptr, &before);
    Write("demo.bin", "abcd");
    GetFileTimes(path.c_str(), nullptr, nullptr, &after);
    EXPECT_GT(after, before);
}

TEST_F(FileInfoTest, UnreadableFilesThrowTheErrorNumber)
{
    struct Case {
        std::string path;
        int code;
    };
    // A missing file, the folder itself (EISDIR), and a path below a missing folder.
    const Case cases[] = {{m_folder + "/missing.bin", ENOENT},
                          {m_folder, EISDIR},
                          {m_folder + "/missing/demo.bin", ENOENT}};
    for (const Case& c : cases) {
        // Query 0 is the length and query 1 the times; each one must throw for each case.
        for (int query = 0; query < 2; ++query) {
            try {
                uint64_t t = 0;
                if (query == 0) GetFileLength(c.path.c_str());
                else GetFileTimes(c.path.c_str(), &t, &t, &t);
                // Reached only when the call threw nothing.
                ADD_FAILURE() << c.path;
            } catch (const LException& e) {
                EXPECT_EQ(e.code, c.code) << c.path;
                EXPECT_STREQ(e.message, "");
            }
        }
    }
}

} // namespace
