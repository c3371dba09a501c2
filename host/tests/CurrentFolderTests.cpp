// The device libraries come from the program's folder only. A project load makes the
// project's folder current, so a library there that carries a slot's name must never be
// loaded — neither when the program's folder lacks the slot's file nor when the program
// folder is given as a relative path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/RecordingNotifier.h"
#include "host/HostSession.h"
#include "host/tests/ProgramFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CurrentFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_current.LinkGoodDevices();
        m_before = std::filesystem::current_path();
        std::filesystem::current_path(m_current.Path());
    }
    void TearDown() override { std::filesystem::current_path(m_before); }

    // Starts a session on a_strProgramFolder; it must fail on the LCD slot and leave the
    // current folder's libraries alone.
    void ExpectRefused(const std::string& a_strProgramFolder)
    {
        RecordingNotifier notifier;
        MessageList messages;
        HostSession session(a_strProgramFolder, notifier, messages, TestHooks());
        EXPECT_FALSE(session.Start());
        EXPECT_THAT(notifier.calls, ElementsAre(NotifierCall{"Can't load Lumsel.dll.", "Dll Load Error!",
                                                             NotifyIcon::Warning, NotifyButtons::Ok}));
        EXPECT_THAT(m_current.LoadedLibraries(), IsEmpty());
        EXPECT_THAT(Recorded(messages), IsEmpty());
    }

    ProgramFolder m_current; // the current folder, holding good devices under the slot names
    std::filesystem::path m_before;
};

TEST_F(CurrentFolderTest, AProgramFolderWithoutTheFilesDoesNotFallBackOnIt)
{
    ProgramFolder empty;
    ExpectRefused(empty.Path());
}

TEST_F(CurrentFolderTest, ARelativeProgramFolderIsNotReadAgainstIt)
{
    ExpectRefused("");
    ExpectRefused(".");
    ExpectRefused("./");
}

} // namespace
