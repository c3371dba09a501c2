// The project's $[QV5820]$ sections: RegBase, size, freq and the "bin" preloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugins/display/model/QvSection.h"
#include "plugins/display/tests/QvTestEnvironment.h"
#include "project/ProjectPaths.h"
#include "project/ProjectSections.h"
#include "project/tests/TestFolder.h"

namespace {

// The three values a test checks after a project has been read: the controller's register base and
// the view's dot size and repaint interval.
struct Loaded {
    uint32_t regBase;
    int32_t size;
    int32_t intervalMs;
};

// Reads the QV sections with bin names taken against the project's own folder. A failed Open is
// recorded as a test failure, but reading still goes on.
Loaded Read(const std::string& a_strProject, QvController& a_qv, QvViewOptions& a_view)
{
    ProjectSectionReader reader;
    EXPECT_TRUE(reader.Open(a_strProject.c_str()));
    ReadQvSections(reader, ProjectFolder(a_strProject.c_str()), a_qv, a_view);
    return {a_qv.RegBase(), a_view.size, a_view.intervalMs};
}

struct KeyCase {
    std::string section;
    Loaded expected;
};

class SectionKeys : public ::testing::TestWithParam<KeyCase> {};

// Each case starts from FreshController and a new QvViewOptions, so a key that is refused shows up
// as the default triple {0x30, 4, 33}.
TEST_P(SectionKeys, SetOrIgnore)
{
    TestFolder folder;
    QvController& qv = FreshController();
    QvViewOptions view;
    const Loaded got = Read(folder.Write("p.prj", GetParam().section), qv, view);
    EXPECT_EQ(got.regBase, GetParam().expected.regBase);
    EXPECT_EQ(got.size, GetParam().expected.size);
    EXPECT_EQ(got.intervalMs, GetParam().expected.intervalMs);
}

// The cases fix these rules. Section names and keys match in any case. RegBase is bare hex that
// fits in 32 bits, so 40H, 4G and 100000030 are refused. Size 0 and 5 are refused. Freq 10 and 120
// are refused, while 11 to 119 turn into 1000/freq milliseconds, truncated: 30 gives 33, 11 gives
// 90, 119 gives 8 and 50 gives 20. A "; comment" is allowed, but an extra token ("size 3 4") is
// refused. Other sections are skipped, and a later header for the same section resumes reading.
INSTANTIATE_TEST_SUITE_P(
    Values, SectionKeys,
    ::testing::Values(
        KeyCase{"$[QV5820]$\nRegBase 30\nsize 3\nfreq 30\n", {0x30, 3, 33}},
        KeyCase{"$[qv5820]$ ; comment\nREGBASE 4a\nSIZE 1\nFREQ 11\n", {0x4A, 1, 90}},
        KeyCase{"$[QV5820]$\nfreq 119", {0x30, 4, 8}}, // last line without a newline
        KeyCase{"$[QV5820]$\nfreq 10\nsize 0\nRegBase 40H\n", {0x30, 4, 33}},
        KeyCase{"$[QV5820]$\nfreq 120\nsize 5\nRegBase 4G\n", {0x30, 4, 33}},
        KeyCase{"$[QV5820]$\nfreq 3x\nsize -2\nRegBase\nsize\n", {0x30, 4, 33}},
        // A value past 32 bits is refused rather than wrapped.
        KeyCase{"$[QV5820]$\nRegBase 100000030\n", {0x30, 4, 33}},
        KeyCase{"$[QV5820]$\nsize 2 ; two\nsize 3 4\n$[Other]$\nsize 1\n$[QV5820]$\nfreq 50\n", {0x30, 3, 20}},
        KeyCase{"$[QV5820]$ \nsize 2\n$[QV5820s]$\nsize 1\n", {0x30, 2, 33}},
        KeyCase{"; none here\n$[LcdMatrix]$\nsize 1\n", {0x30, 4, 33}}));

// Reading doesn't reset anything, so b.prj's empty section leaves a.prj's values in place: freq 25
// still gives 1000/25 = 40 ms.
TEST(SectionKeys, KeepTheirValuesWhenTheNextProjectSetsNone)
{
    TestFolder folder;
    QvController& qv = FreshController();
    QvViewOptions view;
    Read(folder.Write("a.prj", "$[QV5820]$\nRegBase 50\nsize 2\nfreq 25\n"), qv, view);
    const Loaded got = Read(folder.Write("b.prj", "$[QV5820]$\n"), qv, view);
    EXPECT_EQ(got.regBase, 0x50u);
    EXPECT_EQ(got.size, 2);
    EXPECT_EQ(got.intervalMs, 40);
}

// Load puts the entries under a section header in p.prj and reads it into the shared controller.
// The view options are thrown away.
class BinPreload : public ::testing::Test {
protected:
    void Load(const std::string& a_strEntries)
    {
        QvViewOptions view;
        Read(m_folder.Write("p.prj", "$[QV5820]$\n" + a_strEntries), m_qv, view);
    }

    TestFolder m_folder;
    QvController& m_qv = FreshController();
};

// The entry is file, bank, then hex offset. The three bytes land at 0x1001 to 0x1003 of bank 1,
// while bank 1's 0x1000 and 0x1004 and bank 0's 0x1001 keep their 0x77.
TEST_F(BinPreload, LoadsTheFileIntoTheBankAtTheOffset)
{
    m_folder.Write("data/font.bin", "\x01\x02\x03");
    m_qv.Bank(1)[0x1000] = m_qv.Bank(1)[0x1004] = 0x77;
    m_qv.Bank(0)[0x1001] = 0x77;
    Load("bin data/font.bin 1 1001\n");
    EXPECT_EQ(m_qv.Bank(1)[0x1000], 0x77);
    EXPECT_EQ(m_qv.Bank(1)[0x1001], 0x01);
    EXPECT_EQ(m_qv.Bank(1)[0x1002], 0x02);
    EXPECT_EQ(m_qv.Bank(1)[0x1003], 0x03);
    EXPECT_EQ(m_qv.Bank(1)[0x1004], 0x77);
    EXPECT_EQ(m_qv.Bank(0)[0x1001], 0x77);
}

// A 16-byte file is cut at the bank end. At 0x3FFFFF only one byte fits, and at 0x3FFFF8 only
// eight fit (up to 0x3FFFFF). Nothing reaches 0x3FFFF7 or bank 1's first byte.
TEST_F(BinPreload, StopsAtTheEndOfTheBank)
{
    m_folder.Write("big.bin", std::string(16, '\x5A'));
    m_qv.Bank(0)[0x3FFFF7] = 0;
    m_qv.Bank(1)[0] = 0;
    Load("bin big.bin 0 3FFFFF\nbin big.bin 0 3ffff8\n");
    EXPECT_EQ(m_qv.Bank(0)[0x3FFFF7], 0);
    for (uint32_t a = 0x3FFFF8; a < QvController::BANK_SIZE; ++a) EXPECT_EQ(m_qv.Bank(0)[a], 0x5A);
    EXPECT_EQ(m_qv.Bank(1)[0], 0);
}

// The last byte of the bank takes a one-byte file. An offset equal to the bank size, or one that
// would wrap to 0 past 32 bits, writes nothing.
TEST_F(BinPreload, OffsetBeyondTheBankIsIgnored)
{
    m_folder.Write("one.bin", "\x42");
    m_qv.Bank(0)[0x3FFFFF] = 0;
    m_qv.Bank(0)[0] = 0;
    Load("bin one.bin 0 3FFFFF\n");
    EXPECT_EQ(m_qv.Bank(0)[0x3FFFFF], 0x42);
    m_qv.Bank(0)[0x3FFFFF] = 0;
    // 0x400000 and a text that would wrap to 0 past 32 bits both stay out of the bank.
    Load("bin one.bin 0 400000\nbin one.bin 0 100000000\n");
    EXPECT_EQ(m_qv.Bank(0)[0x3FFFFF], 0);
    EXPECT_EQ(m_qv.Bank(0)[0], 0);
}

struct IgnoredCase {
    std::string name;
    std::string entry;
};

class BinIgnored : public BinPreload, public ::testing::WithParamInterface<IgnoredCase> {};

// Each entry is malformed in one way: a bank other than 0 or 1, an H suffix, a missing offset or
// bank, a missing file, a folder instead of a file, or a key other than bin. In every case both
// banks' byte 0x10 stays 0.
TEST_P(BinIgnored, LeavesBothBanksAlone)
{
    m_folder.Write("one.bin", "\x42");
    m_folder.Write("folder/keep", "");
    m_qv.Bank(0)[0x10] = m_qv.Bank(1)[0x10] = 0;
    Load(GetParam().entry + "\n");
    EXPECT_EQ(m_qv.Bank(0)[0x10], 0);
    EXPECT_EQ(m_qv.Bank(1)[0x10], 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, BinIgnored,
                         ::testing::Values(IgnoredCase{"Bank2", "bin one.bin 2 10"},
                                           IgnoredCase{"BankSuffix", "bin one.bin 0H 10"},
                                           IgnoredCase{"OffsetSuffix", "bin one.bin 0 10H"},
                                           IgnoredCase{"NoOffset", "bin one.bin 0"},
                                           IgnoredCase{"NoBank", "bin one.bin"},
                                           IgnoredCase{"MissingFile", "bin none.bin 0 10"},
                                           IgnoredCase{"AFolder", "bin folder 0 10"},
                                           IgnoredCase{"OtherKey", "binary one.bin 0 10"}),
                         [](const ::testing::TestParamInfo<IgnoredCase>& a_info) { return a_info.param.name; });

// The current folder is moved to / so that only the project folder can resolve the name, and it is
// put back before the checks. The backslash in sub\two.bin is taken as a path separator.
TEST_F(BinPreload, NamesAreTakenAgainstTheProjectFolderNotTheCurrentOne)
{
    m_folder.Write("sub/two.bin", "\x21\x22");
    m_qv.Bank(0)[0x20] = 0;
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path("/");
    Load("bin sub\\two.bin 0 20\n");
    std::filesystem::current_path(saved);
    EXPECT_EQ(m_qv.Bank(0)[0x20], 0x21);
    EXPECT_EQ(m_qv.Bank(0)[0x21], 0x22);
}

// The demo project is copied next to a 4-byte demo.bin so that its bin entry fills bank 0 from
// offset 0 with "ROM!". The demo's own keys give 0x30, size 3 and 33 ms.
TEST(DemoSection, LoadsTheDemosSettingsAndItsRomCopy)
{
    TestFolder folder;
    std::ifstream demo(std::string(DEMO_PROJECT_DIR) + "/demo.prj", std::ios::binary);
    std::stringstream text;
    text << demo.rdbuf();
    const std::string project = folder.Write("demo.prj", text.str());
    folder.Write("demo.bin", "ROM!");
    QvController& qv = FreshController();
    QvViewOptions view;
    const Loaded got = Read(project, qv, view);
    EXPECT_EQ(got.regBase, 0x30u);
    EXPECT_EQ(got.size, 3);
    EXPECT_EQ(got.intervalMs, 33);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(qv.Bank(0)), 4), "ROM!");
}

} // namespace
