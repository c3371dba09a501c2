// The whole-file reader of user-named files: what it reads, and what it refuses without
// waiting or taking memory (FIFOs, devices, folders, files past the limit however sparse).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "utility/WholeFile.h"

namespace {

// Gives each test a fresh folder from mkdtemp and deletes it with all its contents afterwards, so
// no file or FIFO outlives the test.
class WholeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wholefile-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer; the ASSERT
        // ends the test if no folder was made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string At(const std::string& a_name) const { return m_folder + "/" + a_name; }
    std::string Write(const std::string& a_name, const std::string& a_bytes) const
    {
        // The temporary stream flushes and closes at the end of this statement, before the path is
        // handed on. Binary mode keeps "\r\n" unchanged.
        std::ofstream(At(a_name), std::ios::binary) << a_bytes;
        return At(a_name);
    }
    // A file of a_size bytes that takes no room on disk.
    std::string Sparse(const std::string& a_name, off_t a_size) const
    {
        const std::string path = At(a_name);
        // EXPECT rather than ASSERT, because ASSERT_* works only in functions returning void.
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        // ftruncate grows the empty file to a_size as a hole, so even 40 GB takes no disk space.
        EXPECT_EQ(::ftruncate(fd, a_size), 0);
        ::close(fd);
        return path;
    }

    std::string m_folder;
};

TEST_F(WholeFileTest, ReadsARegularFileByteForByte)
{
    // The explicit length 16 keeps the embedded NUL, and the CR LF pair checks that nothing is
    // translated.
    const std::string bytes = std::string("line 1\r\nline\0 2\n", 16) + std::string(100000, 'x');
    // Starting from "old" shows that the result replaces the text instead of adding to it.
    std::string text = "old";
    EXPECT_EQ(ReadWholeFile(Write("a.prj", bytes).c_str(), PROJECT_FILE_LIMIT, text), WholeFileStatus::Read);
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(ReadWholeFile(Write("empty.prj", "").c_str(), PROJECT_FILE_LIMIT, text), WholeFileStatus::Read);
    EXPECT_EQ(text, "");
}

TEST_F(WholeFileTest, TheLimitIsTheLargestSizeRead)
{
    std::string text;
    EXPECT_EQ(ReadWholeFile(Write("ten", "0123456789").c_str(), 10, text), WholeFileStatus::Read);
    EXPECT_EQ(text, "0123456789");
    // A nine-byte limit against ten bytes on disk is refused, and the text is emptied.
    EXPECT_EQ(ReadWholeFile(At("ten").c_str(), 9, text), WholeFileStatus::TooLarge);
    EXPECT_EQ(text, "");
}

TEST_F(WholeFileTest, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        WholeFileStatus status;
    };
    const Case cases[] = {
        {At("fifo"), WholeFileStatus::NotRegular},          // no writer: a blocking open would wait for ever
        {"/dev/zero", WholeFileStatus::NotRegular},         // endless
        {"/dev/null", WholeFileStatus::NotRegular},
        {m_folder, WholeFileStatus::NotRegular},            // a folder
        {At("missing"), WholeFileStatus::CannotOpen},
        {Sparse("huge", off_t(40) << 30), WholeFileStatus::TooLarge}, // 40 GB, nothing allocated
        {Sparse("over", off_t(PROJECT_FILE_LIMIT) + 1), WholeFileStatus::TooLarge},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), PROJECT_FILE_LIMIT, text), c.status) << c.path;
        // Every refusal leaves the text empty.
        EXPECT_EQ(text, "") << c.path;
    }
    std::string text;
    // A null path counts as a file that cannot be opened.
    EXPECT_EQ(ReadWholeFile(nullptr, PROJECT_FILE_LIMIT, text), WholeFileStatus::CannotOpen);
}

TEST_F(WholeFileTest, AFileWhoseSizeIsUnknownIsReadToItsEndOrTheLimit)
{
    // System files say they hold 0 bytes and hold more.
    std::string text;
    // Files under /proc report size 0 yet yield text, so the reader must read until end of file;
    // the status text holds a "Name:" line.
    ASSERT_EQ(ReadWholeFile("/proc/self/status", PROJECT_FILE_LIMIT, text), WholeFileStatus::Read);
    EXPECT_NE(text.find("Name:"), std::string::npos);
    // Reading to the end still stops at the limit, and 8 bytes is too few.
    EXPECT_EQ(ReadWholeFile("/proc/self/status", 8, text), WholeFileStatus::TooLarge);
    EXPECT_EQ(text, "");
}

TEST_F(WholeFileTest, TheProblemNamesTheFileAndTheLimit)
{
    const std::string path = "/p/x.lst";
    // Read and CannotOpen give no problem text.
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::Read, path, 10), "");
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::CannotOpen, path, 10), "");
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::NotRegular, path, 10), "/p/x.lst is not a regular file: it was not read.");
    // LISTING_FILE_LIMIT prints as 67108864, that is 64 × 1024 × 1024.
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::TooLarge, path, LISTING_FILE_LIMIT),
              "/p/x.lst is larger than the limit of 67108864 bytes: it was not read.");
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::ReadFault, path, 10), "/p/x.lst could not be read.");
    EXPECT_EQ(WholeFileProblem(WholeFileStatus::NoMemory, path, 10), "Not enough memory to read /p/x.lst.");
}

} // namespace
