// OutputFile: complete or nothing, on a full disk (a file size limit stands in for one,
// and /dev/full), over an existing file, through a link and into a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/OutputFile.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& a_path)
{
    std::ifstream in(a_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// While alive, no file of this process may grow beyond a_bytes: writes past it fail with
// EFBIG, as they would with ENOSPC on a disk that is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t a_bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = a_bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tevrin-output-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strFolder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_strFolder, ignored);
    }
    std::string In(const char* a_zName) const { return m_strFolder + "/" + a_zName; }
    // The names in the folder, to see that no temporary file stays behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_strFolder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_strFolder;
};

TEST_F(OutputFileTest, WritesTheWholeContentUnderItsNameOnlyAtCommit)
{
    OutputFile out(In("trace"));
    ASSERT_EQ(out.Open(), 0);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        ASSERT_EQ(out.Write(line), 0);
        expected += line;
    }
    ASSERT_EQ(out.Write(std::string(200000, 'x')), 0); // larger than the buffer
    expected += std::string(200000, 'x');
    EXPECT_FALSE(fs::exists(In("trace")));
    EXPECT_EQ(out.Size(), expected.size());
    ASSERT_EQ(out.Commit(), 0);
    EXPECT_EQ(ReadAll(In("trace")), expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"trace"});
    // A new file gets the mode a plain creation would give.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(In("trace")).permissions(), fs::perms(0666 & ~mask));
}

TEST_F(OutputFileTest, AFullDiskLeavesNothingAndTheOldFileUntouched)
{
    std::ofstream(In("old.htm")) << "the old report";
    fs::permissions(In("old.htm"), fs::perms(0640));
    const std::string big(300000, 'r');
    int32_t fresh = 0;
    int32_t over = 0;
    {
        FileSizeLimit limit(100000);
        fresh = OutputFile::WriteWhole(In("new.png"), big);
        over = OutputFile::WriteWhole(In("old.htm"), big);
    }
    EXPECT_EQ(fresh, EFBIG);
    EXPECT_EQ(over, EFBIG);
    EXPECT_EQ(ReadAll(In("old.htm")), "the old report");
    EXPECT_EQ(Names(), std::vector<std::string>{"old.htm"});

    // Replaced once it fits, keeping its own mode.
    ASSERT_EQ(OutputFile::WriteWhole(In("old.htm"), "the new report"), 0);
    EXPECT_EQ(ReadAll(In("old.htm")), "the new report");
    EXPECT_EQ(fs::status(In("old.htm")).permissions(), fs::perms(0640));
}

TEST_F(OutputFileTest, TheFirstFailureSticksAndTheRestDoNothing)
{
    OutputFile out(In("t"));
    ASSERT_EQ(out.Open(), 0);
    int32_t first = 0;
    {
        FileSizeLimit limit(70000);
        for (int i = 0; i < 300 && first == 0; ++i) first = out.Write(std::string(1000, 'a'));
    }
    EXPECT_EQ(first, EFBIG);
    EXPECT_EQ(out.Error(), EFBIG);
    EXPECT_EQ(out.Write("more"), EFBIG);
    EXPECT_EQ(out.Commit(), EFBIG);
    EXPECT_TRUE(Names().empty());
}

TEST_F(OutputFileTest, DevFullFailsAtTheWrite)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(OutputFile::WriteWhole("/dev/full", "picture"), ENOSPC);
    EXPECT_EQ(OutputFile::ErrorText(ENOSPC), "No space left on device");
}

TEST_F(OutputFileTest, RefusesFoldersAndMissingFolders)
{
    fs::create_directory(In("folder"));
    EXPECT_EQ(OutputFile::WriteWhole(In("folder"), "x"), EISDIR);
    EXPECT_EQ(OutputFile::WriteWhole(In("no/such/file"), "x"), ENOENT);
    EXPECT_EQ(OutputFile::WriteWhole("", "x"), ENOENT);
    EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

TEST_F(OutputFileTest, ALinkKeepsPointingAtTheNewContent)
{
    std::ofstream(In("real")) << "old";
    fs::create_symlink(In("real"), In("link"));
    ASSERT_EQ(OutputFile::WriteWhole(In("link"), "new"), 0);
    EXPECT_TRUE(fs::is_symlink(In("link")));
    EXPECT_EQ(ReadAll(In("real")), "new");
}

TEST_F(OutputFileTest, APipeIsWrittenDirectly)
{
    ASSERT_EQ(mkfifo(In("fifo").c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = ReadAll(In("fifo")); });
    EXPECT_EQ(OutputFile::WriteWhole(In("fifo"), "through the pipe"), 0);
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

} // namespace
