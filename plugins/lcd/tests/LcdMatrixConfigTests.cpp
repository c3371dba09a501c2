// The $[LcdMatrix]$ section: its keys, good and bad values, and how sections add up.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/lcd/model/LcdMatrixConfig.h"
#include "plugins/lcd/tests/ProcessTempPath.h"
#include "project/ProjectText.h"

namespace {

// Feeds each line through SplitEntry into one default config in order, so a later line overwrites
// an earlier one.
LcdMatrixConfig Apply(std::initializer_list<const char*> a_lines)
{
    LcdMatrixConfig config;
    for (const char* line : a_lines) ApplyLcdMatrixEntry(SplitEntry(line), config);
    return config;
}

struct GeometryCase {
    const char* line;
    int32_t width;
    int32_t height;
    int32_t space;
};

class GeometryLines : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryLines, TakeOnlyValuesInRange)
{
    const GeometryCase& c = GetParam();
    const LcdMatrixConfig config = Apply({c.line});
    EXPECT_EQ(config.dotWidth, c.width);
    EXPECT_EQ(config.dotHeight, c.height);
    EXPECT_EQ(config.dotSpace, c.space);
}

// Keys match in any case, and a value is read from its leading digits, so "5px" gives 5 and "width
// 4 extra" gives 4. Width and height accept 1 to 256. 0, 257, negatives, text or no value leave
// the defaults of 1, 1 and 0. Space accepts 0 and up, including "+3". An unknown key such as Depth
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Keys, GeometryLines,
                         ::testing::Values(GeometryCase{"Width 3", 3, 1, 0}, GeometryCase{"width 4 extra", 4, 1, 0},
                                           GeometryCase{"Width 0", 1, 1, 0}, GeometryCase{"Width", 1, 1, 0},
                                           GeometryCase{"Width abc", 1, 1, 0}, GeometryCase{"Width 5px", 5, 1, 0},
                                           GeometryCase{"Width 257", 1, 1, 0}, GeometryCase{"Width 256", 256, 1, 0},
                                           GeometryCase{"HEIGHT 2", 1, 2, 0}, GeometryCase{"Height -2", 1, 1, 0},
                                           GeometryCase{"Space 0", 1, 1, 0}, GeometryCase{"Space 2", 1, 1, 2},
                                           GeometryCase{"Space -1", 1, 1, 0}, GeometryCase{"Space +3", 1, 1, 3},
                                           GeometryCase{"Depth 9", 1, 1, 0}));

struct MirrorCase {
    std::initializer_list<const char*> lines;
    bool seg;
    bool com;
};

// Only the value's first character counts: '1' sets, '0' clears, anything else leaves the earlier
// value. So "10" sets, "yes" keeps false, and "x" after "1" keeps true.
TEST(LcdMatrixConfig, MirrorsFollowTheFirstCharacterOfTheirValue)
{
    const MirrorCase cases[] = {
        {{"SegMirror 1"}, true, false},       {{"SegMirror yes"}, false, false},
        {{"segmirror 10"}, true, false},      {{"SegMirror 1", "SegMirror 0"}, false, false},
        {{"SegMirror 1", "SegMirror x"}, true, false}, {{"ComMirror 1"}, false, true},
        {{"ComMirror"}, false, false},        {{"COMMIRROR 1", "SegMirror 1"}, true, true},
    };
    for (const MirrorCase& c : cases) {
        const LcdMatrixConfig config = Apply(c.lines);
        EXPECT_EQ(config.segMirror, c.seg) << *c.lines.begin();
        EXPECT_EQ(config.comMirror, c.com) << *c.lines.begin();
    }
}

// Tracing the lines: 1800 is taken; "1800H", "1g00" and a bare "Page" are rejected; "0" is taken;
// 1a00 and FFFF fill the third and fourth slots; "2000" comes fifth and is dropped.
TEST(LcdMatrixConfig, PagesAreBareHexadecimalAndAtMostFour)
{
    const LcdMatrixConfig config =
        Apply({"Page 1800", "Page 1800H", "Page 1g00", "page 0", "Page", "Page 1a00", "Page FFFF", "Page 2000"});
    ASSERT_EQ(config.pageCount, 4);
    EXPECT_EQ(config.pageAddress[0], 0x1800u);
    EXPECT_EQ(config.pageAddress[1], 0x0u);
    EXPECT_EQ(config.pageAddress[2], 0x1A00u);
    EXPECT_EQ(config.pageAddress[3], 0xFFFFu);
}

// Neither key needs a value. SegToRow turns segToRow on, and SegToColumn leaves it on.
TEST(LcdMatrixConfig, SegToRowAndSegToColumnAreAcceptedWithoutValues)
{
    LcdMatrixConfig config;
    config.segToRow = false;
    ApplyLcdMatrixEntry(SplitEntry("SegToRow"), config);
    EXPECT_TRUE(config.segToRow);
    ApplyLcdMatrixEntry(SplitEntry("SegToColumn"), config);
    EXPECT_TRUE(config.segToRow);
}

// Each test writes its own file at a per-process temporary path and deletes it afterwards. Binary
// mode keeps the newlines exactly as given.
class ProjectFile : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string Write(const std::string& a_text)
    {
        std::ofstream(m_path, std::ios::binary) << a_text;
        return m_path;
    }
    std::string m_path = ProcessTempPath("glimra-config-test");
};

// Every section named LcdMatrix in any case is read in order, even with a trailing "; again".
// ZQKey and LcdMatrixes are skipped, so Width 9 and Space 5 never apply. Width ends at the later
// 2. The pages run 1800, 1900, 1A00, 1B00, and 1C00 comes fifth and is dropped.
TEST_F(ProjectFile, EverySectionIsReadInOrderAndOthersAreSkipped)
{
    const std::string path = Write("; demo\n"
                                   "$[LcdMatrix]$\n"
                                   "Width 3 ; comment\n"
                                   "Page 1800\n"
                                   "Page 1900\n"
                                   "$[ZQKey]$\n"
                                   "Width 9\n"
                                   "Page 5000\n"
                                   "$[lcdmatrix]$ ; again\n"
                                   "Width 2\n"
                                   "Height 4\n"
                                   "Page 1A00\n"
                                   "Page 1B00\n"
                                   "Page 1C00\n"
                                   "$[LcdMatrixes]$\n"
                                   "Space 5\n"
                                   "$[LcdMatrix]$\n"
                                   "ComMirror 1");
    LcdMatrixConfig config;
    // The preset 7 becomes 0, showing the read resets the config to defaults before applying the
    // file.
    config.dotSpace = 7; // reading starts from the defaults
    ASSERT_TRUE(ReadLcdMatrixConfig(path.c_str(), config));
    EXPECT_EQ(config.dotWidth, 2);
    EXPECT_EQ(config.dotHeight, 4);
    EXPECT_EQ(config.dotSpace, 0);
    EXPECT_TRUE(config.comMirror);
    ASSERT_EQ(config.pageCount, 4);
    EXPECT_EQ(config.pageAddress[0], 0x1800u);
    EXPECT_EQ(config.pageAddress[1], 0x1900u);
    EXPECT_EQ(config.pageAddress[2], 0x1A00u);
    EXPECT_EQ(config.pageAddress[3], 0x1B00u);
}

// An unopenable path and a null path both return false with the config left as it was.
TEST_F(ProjectFile, AMissingFileChangesNothing)
{
    LcdMatrixConfig config;
    config.dotWidth = 5;
    EXPECT_FALSE(ReadLcdMatrixConfig("/no/such/project.prj", config));
    EXPECT_FALSE(ReadLcdMatrixConfig(nullptr, config));
    EXPECT_EQ(config.dotWidth, 5);
}

// The name is what follows the last '/' or '\\' or the "C:" prefix. A digit before the colon is
// not stripped, and a trailing slash leaves an empty name.
TEST(LcdMatrixConfig, ProjectFileNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/dev/demo/demo.prj", "demo.prj"}, {"C:\\work\\demo.prj", "demo.prj"}, {"C:demo.prj", "demo.prj"},
        {"demo.prj", "demo.prj"},                {"1:demo.prj", "1:demo.prj"},       {"/work/", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(ProjectFileName(path), name) << path;
}

// Leading spaces are skipped, one sign is taken and reading stops at the first non-digit. No
// digits gives 0, and a value too large for 32 bits gives INT32_MAX.
TEST(LcdMatrixConfig, LenientDecimals)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12}, {"  7x", 7}, {"-3", -3}, {"+4", 4}, {"x1", 0}, {"", 0}, {"99999999999", INT32_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(LenientDecimal(text), value) << text;
}

} // namespace
