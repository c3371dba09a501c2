/*
 * Tests AtomicFile, FileLock and RegistryStore's use of the lock, each in a fresh temporary
 * folder. The cases check that a replace writes the whole content with mode 0600 and leaves no
 * temporary behind, and that reading refuses pipes, folders and files over MAX_SIZE. They also
 * check that only one file's stale temporaries are removed, that Preserve keeps a single backup,
 * and that the lock excludes other descriptors, is waited for only a bounded time, and makes a
 * store change give up with ETIMEDOUT.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/RegistryStore.h"

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-file-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place and creates the folder, so each test gets its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strFolder = pattern;
    }
    void TearDown() override
    {
        // remove_all with an error_code does not throw, so a failed cleanup cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_strFolder, ignored);
    }
    std::string In(const char* a_zName) const { return m_strFolder + "/" + a_zName; }

    std::string m_strFolder;
};

TEST_F(AtomicFileTest, ReplaceWritesTheWholeContentPrivately)
{
    const AtomicFile file(In("store"));
    std::string content;
    // A file not yet written reads as ENOENT.
    EXPECT_EQ(file.Read(content), ENOENT);
    // Eight bytes with a NUL inside, so a read that stopped at the NUL would give different
    // content.
    const std::string bytes("one\0two\n", 8);
    ASSERT_EQ(file.Replace(bytes), 0);
    ASSERT_EQ(file.Read(content), 0);
    EXPECT_EQ(content, bytes);
    ASSERT_EQ(file.Replace(""), 0);
    ASSERT_EQ(file.Read(content), 0);
    EXPECT_EQ(content, "");

    struct stat info{};
    ASSERT_EQ(stat(file.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The folder holds only the store, which shows no temporary was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_strFolder), {}), 1) << "no temporary left";
}

TEST_F(AtomicFileTest, AFailedReplaceReportsItAndLeavesNoTemporary)
{
    // A folder in the file's place makes the rename fail, whoever runs the test.
    std::filesystem::create_directories(In("store/inside"));
    // Renaming a file over a folder that is not empty fails with EISDIR, and the folder's content
    // must survive.
    EXPECT_EQ(AtomicFile(In("store")).Replace("new"), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(In("store/inside")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_strFolder), {}), 1) << "no temporary left";
    // A missing parent folder gives ENOENT.
    EXPECT_EQ(AtomicFile(In("missing/store")).Replace("new"), ENOENT);
}

TEST_F(AtomicFileTest, WhatIsNotASmallRegularFileIsNeverRead)
{
    std::string content = "stale";
    ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
    EXPECT_EQ(AtomicFile(In("pipe")).Read(content), EINVAL) << "a pipe would block a plain read";
    // A refused read still empties the output, so stale text is not mistaken for content.
    EXPECT_EQ(content, "");
    std::filesystem::create_directory(In("folder"));
    EXPECT_EQ(AtomicFile(In("folder")).Read(content), EINVAL);

    const int fd = open(In("huge").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // One byte over MAX_SIZE is the smallest size that must be refused.
    ASSERT_EQ(ftruncate(fd, off_t(AtomicFile::MAX_SIZE) + 1), 0); // sparse, costs no disk
    close(fd);
    EXPECT_EQ(AtomicFile(In("huge")).Read(content), EFBIG);
}

TEST_F(AtomicFileTest, StaleTemporariesOfTheFileAreRemovedAndNothingElse)
{
    // Names with six characters after ".tmp." are removed. The eight-character one, another file's
    // temporary and the backup must stay.
    for (const char* name : {"store.tmp.abc123", "store.tmp.XYZ789", "store.tmp.toolong1", "other.tmp.abc123",
                             "store.bad"}) {
        std::ofstream(In(name)) << "x";
    }
    AtomicFile(In("store")).RemoveStaleTemporaries();
    EXPECT_FALSE(std::filesystem::exists(In("store.tmp.abc123")));
    EXPECT_FALSE(std::filesystem::exists(In("store.tmp.XYZ789")));
    EXPECT_TRUE(std::filesystem::exists(In("store.tmp.toolong1")));
    EXPECT_TRUE(std::filesystem::exists(In("other.tmp.abc123")));
    EXPECT_TRUE(std::filesystem::exists(In("store.bad")));
}

TEST_F(AtomicFileTest, PreserveKeepsTheCurrentContentAsABackup)
{
    const AtomicFile file(In("store"));
    ASSERT_EQ(file.Replace("first"), 0);
    ASSERT_EQ(file.Preserve(In("store.bad"), nullptr), 0);
    ASSERT_EQ(file.Replace("second"), 0);
    ASSERT_EQ(file.Preserve(In("store.bad"), nullptr), 0); // replaces the older backup
    ASSERT_EQ(file.Replace("third"), 0);
    std::string backup;
    ASSERT_EQ(AtomicFile(In("store.bad")).Read(backup), 0);
    EXPECT_EQ(backup, "second");
    // No intermediate store.bad.new may be left behind.
    EXPECT_FALSE(std::filesystem::exists(In("store.bad.new")));
}

TEST_F(AtomicFileTest, TheLockExcludesEveryOtherDescriptor)
{
    FileLock lock;
    ASSERT_EQ(lock.Acquire(In("store.lock")), 0);
    EXPECT_TRUE(lock.IsHeld());
    // flock locks belong to an open file description, so a second open in this same process is
    // excluded just as another program would be.
    const int other = open(In("store.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    // After Release, the other descriptor takes the lock at once without blocking.
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);

    FileLock nowhere;
    EXPECT_EQ(nowhere.Acquire(In("missing/store.lock")), ENOENT);
    EXPECT_FALSE(nowhere.IsHeld());
}

TEST_F(AtomicFileTest, TheLockIsWaitedForOnlyABoundedTime)
{
    // Another program's lock (here another descriptor), held and never let go.
    const int other = open(In("store.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    FileLock lock;
    // 50 ms pass with the lock still held, so Acquire gives up with ETIMEDOUT and holds nothing.
    EXPECT_EQ(lock.Acquire(In("store.lock"), 50), ETIMEDOUT);
    EXPECT_FALSE(lock.IsHeld());

    // Let go while waiting: taken.
    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        flock(other, LOCK_UN);
    });
    EXPECT_EQ(lock.Acquire(In("store.lock"), 60000), 0);
    EXPECT_TRUE(lock.IsHeld());
    letGo.join();
    close(other);
}

TEST_F(AtomicFileTest, AStoreChangeGivesUpWhileAnotherHoldsTheLock)
{
    // Holds the lock file beside settings.reg in the store's folder, so the store's changes cannot
    // take the lock.
    const int other = open(In("settings.reg.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const RegistryStore store(m_strFolder);
    // Given up after the bounded wait, as any fault of the file system.
    EXPECT_EQ(store.CreateKey(RegistryPath{"software", "torvane"}), ETIMEDOUT);
    // Closing the descriptor releases its flock lock, so the same change now succeeds.
    close(other);
    EXPECT_EQ(store.CreateKey(RegistryPath{"software", "torvane"}), 0);
    EXPECT_EQ(store.SetValue(RegistryPath{"software", "torvane"}, "x", RegistryValue::Dword(1)), 0);
}

} // namespace
