#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/RegistryBatch.h"
#include "platform/RegistryStatus.h"
#include "platform/RegistryStore.h"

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
    RegistryStore Store() const { return RegistryStore(m_folder); }
    // The value as the file holds it now, read on another thread (outside the batch).
    int32_t QueryFromFile(const RegistryPath& a_key, const char* a_zName, RegistryValue& a_value) const
    {
        int32_t rc = 0;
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
    ASSERT_EQ(Store().QueryValue(KEY, "viewmode", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(0));
    EXPECT_NE(QueryFromFile(KEY, "ViewMode", value), REG_STATUS_OK);

    EXPECT_EQ(batch.Commit(), 0);
    ASSERT_EQ(QueryFromFile(KEY, "ViewMode", value), REG_STATUS_OK);
    EXPECT_EQ(value, RegistryValue::Dword(0));
    EXPECT_EQ(RegistryBatch::Current(), nullptr);
}

TEST_F(RegistryBatchTest, KeepsWhatOthersWroteMeanwhileAndRefusesValuesOfMissingKeys)
{
    ASSERT_EQ(Store().CreateKey(KEY), REG_STATUS_OK);
    {
        RegistryBatch batch(Store());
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
        EXPECT_EQ(inner.Commit(), 0);
        EXPECT_EQ(RegistryBatch::Current(), &outer);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/settings.reg")); // nothing written yet
    EXPECT_EQ(outer.Commit(), 0);
    EXPECT_EQ(Store().OpenKey(KEY), REG_STATUS_OK);
}

} // namespace
