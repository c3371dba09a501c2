/*
 * Tests the Fernlow hand-off text and LaunchFernlow. LaunchFernlow writes that text to a temporary
 * file whose name starts with TAP and starts Fernlow.exe from the program folder with the file as
 * its only argument. A shell script installed as bin/Fernlow.exe records its argument count and
 * first argument and copies the file, so the test can compare them. The failure cases check the
 * one error box and that no file is left behind. DefaultFernlowPlaces is checked against TMPDIR.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/RecordingNotifier.h"
#include "TestFolder.h"
#include "project/Fernlow.h"
#include "utility/PathHelpers.h"

namespace {

// Only the listing path and the images are set; the other fields keep their defaults.
ProjectFileLists Lists(const std::string& a_listing, const ImageFileList& a_images)
{
    ProjectFileLists lists;
    lists.listingFile = a_listing;
    lists.images = a_images;
    return lists;
}

// The whole file, byte for byte; empty when it cannot be opened.
std::string ReadBack(const std::string& a_path)
{
    std::ifstream in(a_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FernlowHandOffText, LinesForTheLoadedProject)
{
    // Every hand-off starts with the body word and the version line, each ended by CR LF, even
    // when nothing is loaded.
    const std::string head = "RK5120\r\nmsg RK5120 version number : 1.11 Alpha\r\n";
    const ImageFileEntry demo{"/work/demo/demo.bin", 0x38000, 1};
    const ImageFileEntry bank{"/work/demo/bank 1.bin", 0x0, 1};
    const ImageFileEntry high{"/work/demo/high.bin", 0x3fffc, 1};
    struct Case {
        const char* what;
        ProjectFileLists lists;
        std::string text;
    };
    // Images follow the "lst" line, when there is one, in project order as "bin path|offset|0".
    // The offset is upper-case hex without leading zeros, e.g. 0x3fffc as 3FFFC, and paths with
    // blanks are written unchanged.
    const Case cases[] = {
        {"nothing loaded", Lists("", {}), head},
        {"listing, one image", Lists("/work/demo/demo.lst", {demo}),
         head + "lst /work/demo/demo.lst\r\nbin /work/demo/demo.bin|38000|0\r\n"},
        {"no listing, two images in project order", Lists("", {bank, demo}),
         head + "bin /work/demo/bank 1.bin|0|0\r\nbin /work/demo/demo.bin|38000|0\r\n"},
        {"listing, offset in upper case", Lists("/l.lst", {high, demo}),
         head + "lst /l.lst\r\nbin /work/demo/high.bin|3FFFC|0\r\nbin /work/demo/demo.bin|38000|0\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(FernlowHandOffText(MakeVersionInfo(), c.lists), c.text) << c.what;
}

TEST(FernlowHandOffText, VersionLineFollowsTheRecord)
{
    VersionInfo version = MakeVersionInfo();
    version.Minor = 5;
    version.ReleaseKind = 1;
    // Release kind 1 is written as Beta.
    EXPECT_EQ(FernlowHandOffText(version, {}), "RK5120\r\nmsg RK5120 version number : 1.05 Beta\r\n");
}

class LaunchFernlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder must exist beforehand, since a missing one is a failure case.
        std::filesystem::create_directories(m_places.tempFolder);
        // A stand-in Fernlow that records its arguments and a copy of the hand-off file.
        const std::string script = m_folder.Write(
            "bin/Fernlow.exe",
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "printf '%s\\n' \"$#\" \"$1\" > \"$here/arguments\"\n"
            "cp \"$1\" \"$here/handoff\"\n");
        // Without the execute bit the launch could not start the script.
        chmod(script.c_str(), 0755);
    }

    // The hand-off file should be the only entry LaunchFernlow leaves here.
    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_places.tempFolder))
            names.push_back(entry.path().string());
        return names;
    }

    TestFolder m_folder;
    // The script sits in bin, the program folder; tmp is the temporary folder.
    FernlowPlaces m_places{m_folder.At("bin"), m_folder.At("tmp")};
    RecordingNotifier m_notifier;
    const ProjectFileLists m_lists = Lists("/p/demo.lst", {{"/p/demo.bin", 0x38000, 1}});
};

TEST_F(LaunchFernlowTest, StartsFernlowWithTheHandOffFile)
{
    pid_t child = -1;
    // The child's pid lets the test wait for the script to finish before reading what it wrote.
    ASSERT_TRUE(LaunchFernlow(MakeVersionInfo(), m_lists, m_notifier, m_places, &child));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<std::string> files = TempFiles();
    ASSERT_EQ(files.size(), 1u) << "the hand-off file is left for Fernlow";
    const std::string handOff = files[0];
    EXPECT_EQ(handOff.rfind(m_places.tempFolder + "/TAP", 0), 0u) << handOff;
    // "1" is the argument count: the hand-off path is the only argument.
    EXPECT_EQ(ReadBack(m_folder.At("bin/arguments")), "1\n" + handOff + "\n");
    EXPECT_EQ(ReadBack(m_folder.At("bin/handoff")), FernlowHandOffText(MakeVersionInfo(), m_lists));
    EXPECT_TRUE(m_notifier.calls.empty());
}

// Every failure shows the one message, starts nothing and leaves no hand-off file.
TEST_F(LaunchFernlowTest, Failures)
{
    struct Case {
        const char* what;
        FernlowPlaces places;
    };
    const Case cases[] = {
        {"no Fernlow.exe", {m_folder.At("tmp"), m_places.tempFolder}},
        {"Fernlow.exe is a folder", {m_folder.At("."), m_places.tempFolder}},
        {"program folder unknown", {"", m_places.tempFolder}},
        {"no temporary folder", {m_places.programFolder, m_folder.At("gone")}},
    };
    // A folder named Fernlow.exe at the root serves the case that points the program folder there.
    std::filesystem::create_directories(m_folder.At("Fernlow.exe"));
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        pid_t child = -1;
        // Each case ends in the same error text, and the temporary folder must be empty
        // afterwards.
        EXPECT_FALSE(LaunchFernlow(MakeVersionInfo(), m_lists, notifier, c.places, &child)) << c.what;
        EXPECT_EQ(notifier.calls, (std::vector<NotifierCall>{ErrorBox("Can't create \"Tape out program\".")}))
            << c.what;
        EXPECT_TRUE(TempFiles().empty()) << c.what;
    }
    // The script ran in none of the cases.
    EXPECT_FALSE(std::filesystem::exists(m_folder.At("bin/arguments")));
}

TEST(FernlowPlaces, DefaultsToTheProgramsFolderAndTMPDIR)
{
    // TMPDIR is saved and restored so that these cases do not change it for other tests.
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved != nullptr ? saved : "";
    struct Case {
        const char* tmpdir; // null: not set
        const char* folder;
    };
    // An empty TMPDIR falls back to /tmp, the same as an unset one.
    for (const Case& c : {Case{"/var/tmp/x", "/var/tmp/x"}, Case{"", "/tmp"}, Case{nullptr, "/tmp"}}) {
        if (c.tmpdir != nullptr) setenv("TMPDIR", c.tmpdir, 1);
        else unsetenv("TMPDIR");
        const FernlowPlaces places = DefaultFernlowPlaces();
        EXPECT_EQ(places.tempFolder, c.folder);
        // Only tempFolder follows TMPDIR; the program folder is the module's folder in each case.
        EXPECT_EQ(places.programFolder, GetModuleFolder());
    }
    if (saved != nullptr) setenv("TMPDIR", before.c_str(), 1);
    else unsetenv("TMPDIR");
}

} // namespace
