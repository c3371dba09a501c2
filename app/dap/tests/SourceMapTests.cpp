// The source files behind a listing: which file and line each listing line is, where a
// break point on a line lands, and which line an address is.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dap/SourceMap.h"
#include "project/ListFileRead.h"

namespace {

namespace fs = std::filesystem;

// One listing line in the listing layout: INCLUDE depth in column 0, the line number in
// 1-5, the address in 10-13, code bytes (or "=value") from 15, the source from 28.
std::string Line(int a_depth, int a_number, int a_address, const std::string& a_bytes, const std::string& a_source)
{
    std::string line(28, ' ');
    if (a_depth > 0) line[0] = char('0' + a_depth);
    char number[8];
    std::snprintf(number, sizeof number, "%5d", a_number);
    line.replace(1, 5, number);
    if (a_address >= 0) {
        char address[8];
        std::snprintf(address, sizeof address, "%04X", unsigned(a_address));
        line.replace(10, 4, address);
    }
    line.replace(15, a_bytes.size(), a_bytes);
    return line + a_source + "\n";
}

class SourceMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dap-sources-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Writes the listing and builds the map from it.
    bool Build(const std::string& a_title, const std::vector<std::string>& a_lines, const std::string& a_main = {},
               const std::string& a_name = "fw.lst")
    {
        const std::string path = (m_folder / a_name).string();
        std::ofstream out(path, std::ios::binary);
        out << a_title << "\n\n";
        for (const std::string& line : a_lines) out << line;
        out.close();
        EXPECT_TRUE(m_listing.Read(path.c_str()));
        std::string error;
        const bool built = m_map.Build(path, m_listing, a_main, error);
        EXPECT_TRUE(built) << error;
        return built;
    }

    fs::path m_folder;
    ListFileRead m_listing;
    SourceMap m_map;
};

// main.asm with sub.inc included at its line 4, data, an EQU and continuation lines.
const std::vector<std::string> PROGRAM = {
    Line(0, 1, -1, "", "; the program"),
    Line(0, 2, -1, "", "        ORG 8000H"),
    Line(0, 3, 0x8000, "A2 FF", "Reset:  LDX #0FFH"),
    Line(0, 4, -1, "", "        INCLUDE \"sub.inc\"   ; the subroutine"),
    Line(1, 1, -1, "", "; sub.inc"),
    Line(1, 2, 0x8002, "1A", "Sub:    INC A"),
    Line(1, 3, 0x8003, "60", "        RTS"),
    Line(0, 5, -1, "", "Loop:"),
    Line(0, 6, 0x8004, "41 42 43 44", "Text:   DB \"ABCDEF\""),
    std::string(20, ' ') + "45 46\n",
    Line(0, 7, 0x800A, "80 FE", "        BRA Loop"),
    Line(0, 8, 0x0080, "", "ticks   DS 1"),
    Line(0, 9, -1, "=0005", "FIVE    EQU 5"),
};

TEST_F(SourceMapTest, IncludedLinesBelongToTheirOwnFile)
{
    ASSERT_TRUE(Build("zqasm listing of main.asm", PROGRAM));
    const std::vector<SourceFile>& files = m_map.Files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "main.asm");
    EXPECT_EQ(files[0].parent, -1);
    EXPECT_EQ(files[1].name, "sub.inc");
    EXPECT_EQ(files[1].parent, 0);
    EXPECT_EQ(files[0].lines.size(), 9u);
    EXPECT_EQ(files[1].lines.size(), 3u);
    EXPECT_EQ(m_map.Text(1), "; sub.inc\nSub:    INC A\n        RTS\n");
    EXPECT_EQ(m_map.FilesFor("/somewhere/else/sub.inc"), std::vector<int>{1});
    EXPECT_TRUE(m_map.FilesFor("/somewhere/other.asm").empty());
}

TEST_F(SourceMapTest, ABreakPointLandsOnTheNextLineWithCodeInTheSameFile)
{
    ASSERT_TRUE(Build("zqasm listing of main.asm", PROGRAM));
    struct Case {
        int file;
        int32_t line;
        int32_t landed; // 0: no code there or after it
        uint16_t address;
    };
    const Case cases[] = {
        {0, 1, 3, 0x8000},  // a comment and an ORG: on to the first instruction
        {0, 3, 3, 0x8000},  // a line with code stays
        {0, 4, 6, 0x8004},  // the INCLUDE line: on in this file, past the included lines
        {0, 5, 6, 0x8004},  // a label alone; data counts as code
        {0, 7, 7, 0x800A},
        {0, 8, 0, 0},       // a DS reservation and an EQU: no code after them
        {0, 40, 0, 0},      // past the file's end
        {1, 1, 2, 0x8002},  // the included file's own lines
        {1, 3, 3, 0x8003},
    };
    for (const Case& c : cases) {
        const std::optional<SourcePlacement> at = m_map.Place(c.file, c.line);
        if (c.landed == 0) {
            EXPECT_FALSE(at.has_value()) << c.file << ":" << c.line;
            continue;
        }
        ASSERT_TRUE(at.has_value()) << c.file << ":" << c.line;
        EXPECT_EQ(at->line, c.landed) << c.file << ":" << c.line;
        EXPECT_EQ(at->address, c.address) << c.file << ":" << c.line;
    }
}

TEST_F(SourceMapTest, AnAddressIsTheFirstLineWithCodeThatCarriesIt)
{
    ASSERT_TRUE(Build("zqasm listing of main.asm", PROGRAM));
    const std::optional<SourceLocation> sub = m_map.Locate(0x8003);
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(sub->file, 1);
    EXPECT_EQ(sub->line, 3);
    const std::optional<SourceLocation> loop = m_map.Locate(0x800A);
    ASSERT_TRUE(loop.has_value());
    EXPECT_EQ(loop->file, 0);
    EXPECT_EQ(loop->line, 7);
    EXPECT_FALSE(m_map.Locate(0x0080).has_value()); // reserved RAM is no code
    EXPECT_FALSE(m_map.Locate(0x8001).has_value()); // inside an instruction
}

TEST_F(SourceMapTest, TheMainFileIsNamedByTheTitleOrTheListingOrTheCaller)
{
    const std::vector<std::string> lines = {Line(0, 1, 0x8000, "EA", "        NOP")};
    ASSERT_TRUE(Build("zqasm listing of firmware.ASM", lines));
    EXPECT_EQ(m_map.Files()[0].name, "firmware.ASM");
    ASSERT_TRUE(Build("an assembler's listing", lines, {}, "board.lst"));
    EXPECT_EQ(m_map.Files()[0].name, "board.asm");
    ASSERT_TRUE(Build("zqasm listing of firmware.asm", lines, "main.s"));
    EXPECT_EQ(m_map.Files()[0].name, "main.s");
}

TEST_F(SourceMapTest, AFileIncludedTwiceIsTwoFilesOfOneName)
{
    const std::vector<std::string> lines = {
        Line(0, 1, -1, "", "        INCLUDE \"wait.inc\""),
        Line(1, 1, 0x8000, "EA", "        NOP"),
        Line(0, 2, -1, "", "        INCLUDE \"wait.inc\""),
        Line(1, 1, 0x8001, "EA", "        NOP"),
    };
    ASSERT_TRUE(Build("zqasm listing of main.asm", lines));
    const std::vector<int> files = m_map.FilesFor("wait.inc");
    ASSERT_EQ(files, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_map.Place(files[0], 1)->address, 0x8000);
    EXPECT_EQ(m_map.Place(files[1], 1)->address, 0x8001);
}

TEST_F(SourceMapTest, FilesAreFoundInTheFoldersAndIncludedOnesNextToTheirIncluder)
{
    ASSERT_TRUE(Build("zqasm listing of main.asm", PROGRAM));
    fs::create_directories(m_folder / "src");
    std::ofstream(m_folder / "src" / "main.asm") << "; main\n";
    std::ofstream(m_folder / "src" / "sub.inc") << "; sub\n";
    std::ofstream(m_folder / "sub.inc") << "; not this one\n";
    m_map.FindFiles({(m_folder / "nothing").string(), (m_folder / "src").string(), m_folder.string()});
    EXPECT_EQ(m_map.Files()[0].path, (m_folder / "src" / "main.asm").string());
    EXPECT_EQ(m_map.Files()[1].path, (m_folder / "src" / "sub.inc").string());
    EXPECT_EQ(m_map.FilesFor((m_folder / "src" / "sub.inc").string()), std::vector<int>{1});
}

} // namespace
