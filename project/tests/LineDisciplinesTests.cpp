/*
 * Runs a table of byte inputs through two line readers. EntryLineReader keeps comments after text
 * and trailing blanks and skips only empty and comment lines. OptionLineReader cuts at ';', trims
 * trailing blanks and drops lines that end up empty. Both strip CR LF, end a line's text at a NUL
 * and skip any line of 1024 characters or more as a whole. Only OptionLineReader keeps a last line
 * with no newline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "project/LineDisciplines.h"

namespace {

using Lines = std::vector<std::string>;

// Writes the bytes to a project file and reads every line. Next must still return false once the
// end is reached.
template <class Reader>
Lines ReadAll(const std::string& a_bytes)
{
    TestFolder folder;
    Reader reader;
    EXPECT_TRUE(reader.Open(folder.Write("demo.prj", a_bytes).c_str()));
    Lines lines;
    std::string line;
    while (reader.Next(line)) lines.push_back(line);
    EXPECT_FALSE(reader.Next(line));
    return lines;
}

// entry and option are the lines each reader must give for the same bytes.
struct DisciplineCase {
    const char* what;
    std::string bytes;
    Lines entry;
    Lines option;
};

const std::string k1023(1023, 'a');
const std::string k1024(1024, 'b');
const std::string k1500(1500, 'c');
const std::string k100000(100000, 'd');

// Makes gtest name a failing case by its description rather than printing its bytes.
void PrintTo(const DisciplineCase& a_c, std::ostream* a_out)
{
    *a_out << a_c.what;
}

class DisciplineCases : public testing::TestWithParam<DisciplineCase> {};

TEST_P(DisciplineCases, EntryAndOptionLines)
{
    const DisciplineCase& c = GetParam();
    EXPECT_EQ(ReadAll<EntryLineReader>(c.bytes), c.entry) << c.what;
    EXPECT_EQ(ReadAll<OptionLineReader>(c.bytes), c.option) << c.what;
}

// A 1023-character line fits and one of 1024 does not. CR LF is not counted, so 1023 characters
// plus CR LF still fit. "ab\0cd" yields "ab", and a line starting with NUL is empty and dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, DisciplineCases,
    testing::Values(
        DisciplineCase{"plain lines", "a b\nc\n", {"a b", "c"}, {"a b", "c"}},
        DisciplineCase{"comment line", "; demo\nx\n", {"x"}, {"x"}},
        DisciplineCase{"comment after an entry", "x ; note\n", {"x ; note"}, {"x"}},
        DisciplineCase{"trailing blanks", "$[LoadFile]$ \t\n", {"$[LoadFile]$ \t"}, {"$[LoadFile]$"}},
        DisciplineCase{"leading blanks stay", "  x\n", {"  x"}, {"  x"}},
        DisciplineCase{"empty and blank lines", "\n\n  \nx\n", {"  ", "x"}, {"x"}},
        DisciplineCase{"last line without newline", "x\ny", {"x"}, {"x", "y"}},
        DisciplineCase{"CR LF line ends", "x\r\ny\r\n", {"x", "y"}, {"x", "y"}},
        DisciplineCase{"a lone CR stays", "x\ry\n", {"x\ry"}, {"x\ry"}},
        DisciplineCase{"1023 characters fit", k1023 + "\nz\n", {k1023, "z"}, {k1023, "z"}},
        DisciplineCase{"1024 characters are too many", k1024 + "\nz\n", {"z"}, {"z"}},
        DisciplineCase{"1500 characters skipped whole", "x\n" + k1500 + "\nz\n", {"x", "z"}, {"x", "z"}},
        DisciplineCase{"a long comment is skipped whole", ";" + k1500 + "\nz\n", {"z"}, {"z"}},
        DisciplineCase{"100000 characters unterminated", "x\n" + k100000, {"x"}, {"x"}},
        DisciplineCase{"1023 characters unterminated", "x\n" + k1023, {"x"}, {"x", k1023}},
        DisciplineCase{"CR LF does not count toward the length", k1023 + "\r\nz\n", {k1023, "z"},
                       {k1023, "z"}},
        DisciplineCase{"NUL ends the text", std::string("ab\0cd\n\0x\nz\n", 11), {"ab", "z"}, {"ab", "z"}},
        DisciplineCase{"empty file", "", {}, {}}));

TEST(LineDisciplines, TrimOptionLine)
{
    // Cuts at the first ';' and removes the blanks and tabs before it; a line that is only blanks
    // becomes "".
    EXPECT_EQ(TrimOptionLine("EXOSC XTAL ; crystal fitted"), "EXOSC XTAL");
    EXPECT_EQ(TrimOptionLine("$[CPUOption]$ \t ;x"), "$[CPUOption]$");
    EXPECT_EQ(TrimOptionLine(" \t;x"), "");
    EXPECT_EQ(TrimOptionLine("a;b;c"), "a");
}

TEST(LineDisciplines, MissingFileOrFolderDoesNotOpen)
{
    TestFolder folder;
    EntryLineReader entries;
    OptionLineReader options;
    EXPECT_FALSE(entries.Open(folder.At("missing.prj").c_str()));
    EXPECT_FALSE(options.Open(folder.At("missing.prj").c_str()));
    // A folder path does not open as a file for either reader.
    EXPECT_FALSE(entries.Open(folder.Path().c_str()));
    EXPECT_FALSE(options.Open(folder.Path().c_str()));
}

} // namespace
