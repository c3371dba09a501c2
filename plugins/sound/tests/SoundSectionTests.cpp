// The $[Aurix30]$ section: the wav entry in its spellings, lines that are not taken and
// their messages, and the file as a whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/sound/model/SoundSection.h"
#include "project/tests/TestFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One line of the section as given to ReadSoundLine, with the path the options should hold
// afterwards and the one message it should log.
struct LineCase {
    const char* line;
    const char* wavPath; // after the line, from "/p/old.wav"
    const char* problem; // the logged text, "" for none
};

class SoundLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SoundLine, SetsTheFileOrSaysWhy)
{
    const LineCase& c = GetParam();
    // The options start at "/p/old.wav", so a refused line shows up as that path left unchanged.
    SoundOptions options{"/p/old.wav"};
    std::vector<std::string> problems;
    // "/p/" is the folder that relative names are joined to, and the callback collects each
    // message in the order it is logged.
    ReadSoundLine(c.line, "/p/", options, [&](const std::string& a_text) { problems.push_back(a_text); });
    EXPECT_EQ(options.wavPath, c.wavPath);
    if (*c.problem == '\0')
        EXPECT_THAT(problems, IsEmpty());
    else
        EXPECT_THAT(problems, ElementsAre(c.problem));
}

// Accepted spellings are "=" with or without spaces, a tab, and any case of the key. Spaces inside
// a name are kept, backslashes and ".." resolve against "/p/" (so "..\\rec\\a.wav" gives
// "/rec/a.wav"), and an absolute path is kept as it is. A refused line keeps the old path, and its
// message is the line verbatim, then " : " and the reason, even when the line holds "%s%n".
INSTANTIATE_TEST_SUITE_P(
    Sound, SoundLine,
    ::testing::Values(LineCase{"wav=out.wav", "/p/out.wav", ""}, LineCase{"wav = out.wav", "/p/out.wav", ""},
                      LineCase{"WAV\tsub/out.wav", "/p/sub/out.wav", ""},
                      LineCase{"wav my take.wav", "/p/my take.wav", ""},
                      LineCase{"wav=..\\rec\\a.wav", "/rec/a.wav", ""},
                      LineCase{"wav=/abs/b.wav", "/abs/b.wav", ""},
                      LineCase{"wav", "/p/old.wav", "wav : no file name, using wav=<file>"},
                      LineCase{"wav =", "/p/old.wav", "wav = : no file name, using wav=<file>"},
                      LineCase{"volume 3", "/p/old.wav", "volume 3 : unknown entry, using wav=<file>"},
                      LineCase{"wave=x.wav", "/p/old.wav", "wave=x.wav : unknown entry, using wav=<file>"},
                      LineCase{"=x.wav", "/p/old.wav", "=x.wav : unknown entry, using wav=<file>"},
                      LineCase{"%s%n", "/p/old.wav", "%s%n : unknown entry, using wav=<file>"}));

// Tags match in any case, and text after a tag is allowed. Lines in other sections are neither
// taken nor reported, which is why "size 2" logs nothing. A later section overrides an earlier
// one, and leading spaces and a trailing "; comment" are stripped. The relative name resolves
// against the project file's folder.
TEST(SoundSection, ReadsEverySectionLastEntryWinning)
{
    TestFolder folder;
    const std::string project = folder.Write("demo.prj", "$[LoadFile]$\nwav=not-ours.wav\n"
                                                         "$[aurix30]$ ; ours\n"
                                                         "wav=first.wav\n"
                                                         "bogus\n"
                                                         "$[QV5820]$\nsize 2\n"
                                                         "$[Aurix30]$\n"
                                                         "  wav = second.wav   ; the one\n");
    SoundOptions options{"/stale.wav"};
    std::vector<std::string> problems;
    ASSERT_TRUE(ReadSoundSection(project.c_str(), options, [&](const std::string& a_text) { problems.push_back(a_text); }));
    EXPECT_EQ(options.wavPath, folder.Path() + "/second.wav");
    EXPECT_THAT(problems, ElementsAre("bogus : unknown entry, using wav=<file>"));
}

// A readable project without the section still returns true and empties the path, and a null
// callback is accepted.
TEST(SoundSection, AProjectWithoutTheSectionRecordsNothing)
{
    TestFolder folder;
    const std::string project = folder.Write("plain.prj", "$[LoadFile]$\na.bin 0 0\n");
    SoundOptions options{"/stale.wav"};
    ASSERT_TRUE(ReadSoundSection(project.c_str(), options, nullptr));
    EXPECT_EQ(options.wavPath, "");
}

// A missing file, a folder or a null path each return false and leave the path as it was.
TEST(SoundSection, AFileThatCannotBeOpenedLeavesTheOptions)
{
    TestFolder folder;
    SoundOptions options{"/kept.wav"};
    EXPECT_FALSE(ReadSoundSection(folder.At("missing.prj").c_str(), options, nullptr));
    EXPECT_FALSE(ReadSoundSection(folder.Path().c_str(), options, nullptr)); // a folder
    EXPECT_FALSE(ReadSoundSection(nullptr, options, nullptr));
    EXPECT_EQ(options.wavPath, "/kept.wav");
}

} // namespace
