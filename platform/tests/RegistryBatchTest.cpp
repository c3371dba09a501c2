/*
 * Tests RegistryBatch, which, while open on a thread, makes that thread's RegistryStore calls act
 * on an in-memory copy that reaches the settings file only at Commit or at the batch's
 * destruction. Other threads keep reading and writing the file directly, and the commit keeps what
 * they wrote meanwhile. An inner batch only defers to the outer one. RegistryBatchLink's table
 * exposes the open batch to another copy of the settings code through plain C functions, keyed by
 * store file path and limited to the batch's own thread.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/RegistryBatch.h"
#include "platform/RegistryBatchLink.h"
#include "platform/RegistryStatus.h"
#include "platform/RegistryStore.h"
#include "platform/RegistryText.h"

namespace {

class RegistryBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-batch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // Each call makes a fresh store on the same folder, so the batch is found by folder and thread
    // rather than by the store object it was built with.
    RegistryStore Store() const { return RegistryStore(m_folder); }
    // The value as the file holds it now, read on another thread (outside the batch).
    int32_t QueryFromFile(const RegistryPath& a_key, const char* a_zName, RegistryValue& a_value) const
    {
        int32_t rc = 0;
        // Runs on a second thread so the open batch is not used, and joins before returning, which
        // keeps the captured references valid.
        std::thread([&] { rc = Store().QueryValue(a_key, a_zName, a_value); }).join();
        return rc;
    }

    std::string m_folder;
};

const RegistryPath KEY{"software", "torvane", "Tevrin"};

TEST_F(RegistryBatchTest, ChangesReachTheFileOnlyAtCommitAndAreSeenInsideTheBatch)
{
    RegistryBatch batch(Store());
    ASSERT_EQ(Store().CreateKey(KEY), REG_STATUS_OK);
    ASSERT_EQ(Store().SetValue(KEY, "ViewMode", RegistryValue::Dword(0)), REG_STATUS_OK);

    RegistryValue value;
    // The lowercase name finds the value set as "ViewMode": value names match regardless of case.
    ASSERT_EQ(Store().QueryValue(KEY, "viewmode", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(0));
    // The file does not have the value yet, since the batch has not been committed.
    EXPECT_NE(QueryFromFile(KEY, "ViewMode", value), REG_STATUS_OK);

    EXPECT_EQ(batch.Commit(), 0);
    ASSERT_EQ(QueryFromFile(KEY, "ViewMode", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(0));
    // A committed batch is no longer the current one.
    EXPECT_EQ(RegistryBatch::Current(), nullptr);
}

TEST_F(RegistryBatchTest, KeepsWhatOthersWroteMeanwhileAndRefusesValuesOfMissingKeys)
{
    ASSERT_EQ(Store().CreateKey(KEY), REG_STATUS_OK);
    {
        RegistryBatch batch(Store());
        // Setting a value under a key that does not exist fails with REG_STATUS_KEY_DELETED rather
        // than creating the key.
        EXPECT_EQ(Store().SetValue({"no", "such"}, "x", RegistryValue::Dword(1)), REG_STATUS_KEY_DELETED);
        ASSERT_EQ(Store().SetValue(KEY, "LastPath", RegistryValue::String("/p/")), REG_STATUS_OK);
        // A plug-in of the same process, on another thread, writes its own key.
        std::thread([&] {
            RegistryStore other = Store();
            ASSERT_EQ(other.CreateKey({"software", "torvane", "GLIMRA"}), REG_STATUS_OK);
            ASSERT_EQ(other.SetValue({"software", "torvane", "GLIMRA"}, "Scheme", RegistryValue::Dword(3)),
                      REG_STATUS_OK);
        }).join();
    } // committed by the destructor

    RegistryValue value;
    ASSERT_EQ(Store().QueryValue(KEY, "LastPath", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::String("/p/"));
    ASSERT_EQ(Store().QueryValue({"software", "torvane", "GLIMRA"}, "Scheme", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(3));
}

TEST_F(RegistryBatchTest, AnInnerBatchLeavesEverythingToTheOuterOne)
{
    RegistryBatch outer(Store());
    {
        RegistryBatch inner(Store());
        ASSERT_EQ(Store().CreateKey(KEY), REG_STATUS_OK);
        // The inner commit reports success but writes nothing, and the outer batch stays current.
        EXPECT_EQ(inner.Commit(), 0);
        EXPECT_EQ(RegistryBatch::Current(), &outer);
    }
    // Even after the inner batch is destroyed no settings file exists, so neither its commit nor
    // its destruction wrote anything.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/settings.reg")); // nothing written yet
    EXPECT_EQ(outer.Commit(), 0);
    EXPECT_EQ(Store().OpenKey(KEY), REG_STATUS_OK);
}

// What another library's copy of the settings code sees of this one's batch: only plain
// C values cross, and only for the batch's own store file on the batch's thread.
TEST_F(RegistryBatchTest, TheLinkTableReadsAndChangesTheOpenBatchOfItsStoreOnly)
{
    std::string file;
    ASSERT_EQ(Store().FilePath(file), 0);
    const RegistryBatchLinkTable* link = RegistryBatchLink::Own();
    // The table's size field equals the struct size, which lets a caller check the layout it was
    // handed.
    EXPECT_EQ(link->size, sizeof(RegistryBatchLinkTable));
    EXPECT_EQ(link->isOpen(file.c_str()), 0);
    // Within one copy the own table is never taken for the program's.
    EXPECT_EQ(RegistryBatchLink::ProgramBatch(file), nullptr);

    RegistryBatch batch(Store());
    EXPECT_EQ(link->isOpen(file.c_str()), 1);
    EXPECT_EQ(link->isOpen((file + ".other").c_str()), 0);
    int32_t elsewhere = -1;
    // The same file queried from another thread reports no open batch: the batch belongs to the
    // thread that opened it.
    std::thread([&] { elsewhere = link->isOpen(file.c_str()); }).join();
    EXPECT_EQ(elsewhere, 0);

    // Keys cross as backslash-joined text, value names with an explicit length (3 for "Mx1"), and
    // the type as a plain uint32_t.
    ASSERT_EQ(link->createKey(file.c_str(), "software\\torvane\\GLIMRA"), REG_STATUS_OK);
    const std::string dword = RegistryValue::Dword(0x12345678).data;
    ASSERT_EQ(link->setValue(file.c_str(), "software\\torvane\\GLIMRA", "Mx1", 3, uint32_t(RegistryType::Dword),
                             dword.data(), dword.size()),
              REG_STATUS_OK);
    // The string holds a NUL byte; passing its length of 3 keeps all three bytes, and the empty
    // name with length 0 is the unnamed value.
    const std::string text("a\0b", 3);
    ASSERT_EQ(link->setValue(file.c_str(), "software\\torvane\\GLIMRA", "", 0, uint32_t(RegistryType::String),
                             text.data(), text.size()),
              REG_STATUS_OK);
    EXPECT_EQ(link->setValue(file.c_str(), "no\\such", "x", 1, uint32_t(RegistryType::Dword), dword.data(), 4),
              REG_STATUS_KEY_DELETED);
    // The doubled backslash makes an empty key name, which is rejected as REG_STATUS_BAD_PATH.
    EXPECT_EQ(link->createKey(file.c_str(), "bad\\\\path"), REG_STATUS_BAD_PATH);

    std::string loaded;
    // The batch's text comes back through a callback with a context pointer, as only C values
    // cross; the capture-less lambda converts to a plain function pointer.
    ASSERT_EQ(link->load(file.c_str(), &loaded,
                         [](void* a_pOut, const char* a_pText, size_t a_nSize) {
                             static_cast<std::string*>(a_pOut)->assign(a_pText, a_nSize);
                         }),
              REG_STATUS_OK);
    bool damaged = true;
    const RegistryTree tree = RegistryText::Parse(loaded, damaged);
    EXPECT_FALSE(damaged);
    const RegistryPath glimra{"software", "torvane", "GLIMRA"};
    // "mx1" finds the value stored as "Mx1", the same case-insensitive match as through the store.
    ASSERT_NE(tree.FindValue(glimra, "mx1"), nullptr);
    EXPECT_EQ(*tree.FindValue(glimra, "mx1"), RegistryValue::Dword(0x12345678));
    ASSERT_NE(tree.FindValue(glimra, ""), nullptr);
    EXPECT_EQ(tree.FindValue(glimra, "")->data, text);

    // Changes made through the table stay in the batch, so the file still does not exist.
    EXPECT_FALSE(std::filesystem::exists(file)); // nothing written before the commit
    EXPECT_EQ(batch.Commit(), 0);
    EXPECT_EQ(link->isOpen(file.c_str()), 0);
    RegistryValue value;
    ASSERT_EQ(QueryFromFile(glimra, "Mx1", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(0x12345678));
}

} // namespace
