// The host's project text: what the devices' section readers take in place of reading the
// project file again, and only while a load publishes it.
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "project/HostLog.h"
#include "project/ProjectSections.h"
#include "project/ProjectTextShare.h"

namespace {

class ProjectTextShareTest : public testing::Test {
protected:
    ProjectTextShareTest() { m_share.SetLog(m_log.Interface()); }

    // The text GetText gives for a_zPath through the host's log; "(none)" when it gives none.
    std::string HostText(const char* a_zPath)
    {
        void* found = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(
            SIMIO_CALL(m_log.Interface(), QueryInterface, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0), &found)));
        auto* host = static_cast<ISimIOProjectText*>(found);
        const char* text = reinterpret_cast<const char*>(1);
        uint64_t length = 7;
        if (!SIMIO_TRUE(SIMIO_CALL(host, GetText, a_zPath, &text, &length))) {
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(length, 0u);
            return "(none)";
        }
        return std::string(text, size_t(length));
    }

    // Every entry of a_zHeader's sections, one per line.
    static std::string Entries(ProjectSectionReader& a_reader, const char* a_zHeader)
    {
        std::string entries;
        while (a_reader.FindSection(a_zHeader)) {
            for (std::string line; a_reader.NextEntry(line);) entries += line + "\n";
        }
        return entries;
    }

    MessageList m_messages;
    ProjectTextShare m_share;
    HostLog m_log{m_messages, nullptr, m_share.Interface()};
};

TEST_F(ProjectTextShareTest, AnswersThePublishedPathOnlyWhilePublished)
{
    const std::string text("$[QV5820]$\nRegBase 40\n\0tail", 27);
    EXPECT_EQ(HostText("/p/game.prj"), "(none)");
    {
        const ProjectTextShare::Publication published(&m_share, "/p/game.prj", text);
        EXPECT_EQ(HostText("/p/game.prj"), text);
        EXPECT_EQ(HostText("/p/other.prj"), "(none)");
        EXPECT_EQ(HostText(nullptr), "(none)");
    }
    EXPECT_EQ(HostText("/p/game.prj"), "(none)");
    // A publication without a share changes nothing.
    const ProjectTextShare::Publication none(nullptr, "/p/game.prj", text);
    EXPECT_EQ(HostText("/p/game.prj"), "(none)");
}

TEST_F(ProjectTextShareTest, AnswersAsTheHostsOtherInterfaces)
{
    void* out = nullptr;
    ISimIOProjectText* share = m_share.Interface();
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(share, QueryInterface, SimIOMakeId(SIMIO_ID_LOG, 0, 0), &out)));
    EXPECT_EQ(out, m_log.Interface());
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(share, QueryInterface, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0), &out)));
    EXPECT_EQ(out, share);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(share, QueryInterface, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 2, 0), &out)));
    EXPECT_EQ(out, nullptr);
    // A log made without one has none to give.
    HostLog bare(m_messages);
    out = share;
    EXPECT_FALSE(
        SIMIO_TRUE(SIMIO_CALL(bare.Interface(), QueryInterface, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0), &out)));
    EXPECT_EQ(out, nullptr);
}

TEST_F(ProjectTextShareTest, ADevicesSectionReaderTakesTheHostsTextElseTheFile)
{
    TestFolder folder;
    const std::string path = folder.Write("game.prj", "$[ZQKey]$\nfrom the file\n");
    const std::string text = "$[ZQKey]$\nfrom the host\n";
    {
        const ProjectTextShare::Publication published(&m_share, path, text);
        ProjectSectionReader reader;
        ASSERT_TRUE(reader.Open(path.c_str(), m_log.Interface()));
        EXPECT_EQ(Entries(reader, "$[ZQKey]$"), "from the host\n");
        // Published for a file that does not even exist: still the host's text.
        const ProjectTextShare::Publication missing(&m_share, folder.At("gone.prj"), text);
        ASSERT_TRUE(reader.Open(folder.At("gone.prj").c_str(), m_log.Interface()));
        EXPECT_EQ(Entries(reader, "$[ZQKey]$"), "from the host\n");
    }
    ProjectSectionReader reader;
    ASSERT_TRUE(reader.Open(path.c_str(), m_log.Interface()));
    EXPECT_EQ(Entries(reader, "$[ZQKey]$"), "from the file\n");
    ASSERT_TRUE(reader.Open(path.c_str(), nullptr));
    EXPECT_EQ(Entries(reader, "$[ZQKey]$"), "from the file\n");
    EXPECT_FALSE(reader.Open(folder.At("gone.prj").c_str(), m_log.Interface()));
}

} // namespace
