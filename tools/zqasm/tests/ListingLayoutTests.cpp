// The listing's columns, line by line, and the listing reader's view of a whole file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AssembleText.h"
#include "TempFolder.h"
#include "project/ListFileRead.h"
#include "tools/zqasm/ListingWriter.h"

namespace {

using zqasm::FormatListingLine;
using zqasm::ListingLine;

std::string Blanks(size_t a_count) { return std::string(a_count, ' '); }

// Column 0 (depth), 1-5 (number), 6-9, 10-13 (address), 14, 15-27 (bytes), 28- (source).
TEST(ListingLayout, LinesByKind)
{
    // The ListingLine fields in order are depth, line number, address (-1 for none), bytes, value
    // text and source. A depth of 0 prints as a blank in column 0, and the number is right-aligned
    // in columns 1-5.
    struct Row {
        const char* what;
        ListingLine line;
        std::vector<std::string> expected;
    } rows[] = {
        {"code",
         {0, 12, 0x8000, {0xA9, 0x0A}, "", "start:  LDA #0AH"},
         {" " + Blanks(3) + "12" + Blanks(4) + "8000" + " " + "A9 0A" + Blanks(8) + "start:  LDA #0AH"}},
        {"label only",
         {0, 13, -1, {}, "", "loop:"},
         {" " + Blanks(3) + "13" + Blanks(22) + "loop:"}},
        {"comment in an included file",
         {2, 7, -1, {}, "", "; two deep"},
         {"2" + Blanks(4) + "7" + Blanks(22) + "; two deep"}},
        {"empty line, kept through column 14",
         {0, 1, -1, {}, "", ""},
         {" " + Blanks(4) + "1" + Blanks(9)}},
        {"equate",
         {0, 3, -1, {}, "=0080", "ticks EQU 80H"},
         {" " + Blanks(4) + "3" + Blanks(9) + "=0080" + Blanks(8) + "ticks EQU 80H"}},
        {"bytes beyond four",
         {0, 20, 0x9000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "", "DB 1,2"},
         {" " + Blanks(3) + "20" + Blanks(4) + "9000" + " " + "01 02 03 04" + Blanks(2) + "DB 1,2",
          Blanks(20) + "05 06 07 08 09 0A 0B 0C",
          Blanks(20) + "0D 0E"}},
        {"reserved space",
         {0, 4, 0x0080, {}, "", "tick: DS 1"},
         {" " + Blanks(4) + "4" + Blanks(4) + "0080" + Blanks(14) + "tick: DS 1"}},
    };
    // The first line holds at most four bytes and each continuation line up to eight, starting at
    // column 20: 14 bytes split 4, 8, 2. Lines with no bytes leave columns 15-27 blank, or fill
    // them with the value text of an equate.
    for (const Row& row : rows) EXPECT_EQ(FormatListingLine(row.line), row.expected) << row.what;
}

TEST(ListingLayout, LongLinesGoOnInContinuationLines)
{
    // The source is 14 + 150 = 164 characters, too long for one line.
    const std::string source = "        NOP ; " + std::string(150, 'x');
    const std::vector<std::string> lines = FormatListingLine({0, 5, 0x8000, {0xEA}, "", source});
    ASSERT_EQ(lines.size(), 2u);
    // The first line is cut at exactly LISTING_MAX_LINE. The rest follows after 20 blanks, so
    // joining the two pieces gives back the source.
    EXPECT_EQ(lines[0].size(), zqasm::LISTING_MAX_LINE);
    EXPECT_EQ(lines[1].substr(0, 20), std::string(20, ' '));
    EXPECT_EQ(lines[0].substr(28) + lines[1].substr(20), source);
}

// What the debugger's reader makes of a listing: line 1 first, the address of each line
// (or none), the text from column 10 with continuation text joined on.
TEST(ListingLayout, ReaderSeesEveryLineWithItsAddress)
{
    // Six source lines, with the last one long enough to need a continuation line.
    const std::string source =
        "; first\n"
        "        ORG 8000H\n"
        "start:\n"
        "        LDA #1\n"
        "        DB \"ABCDEF\"\n"
        "        NOP ; " + std::string(120, '-') + "\n";
    const zqasm::Assembly a = AssembleText(source);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    std::ostringstream text;
    zqasm::WriteListing(text, a.listing, "zqasm listing of t.asm");
    // The title is followed by one empty line before the first listing line.
    EXPECT_EQ(text.str().substr(0, 24), "zqasm listing of t.asm\n\n");

    TempFolder folder;
    ListFileRead reader;
    ASSERT_TRUE(reader.Read(folder.Write("t.lst", text.str()).c_str()));
    // Six lines, one per source line: the reader does not count continuation lines as lines of
    // their own.
    ASSERT_EQ(reader.Count(), 6u);
    const ListLine* l = reader.Begin();
    EXPECT_EQ(l[0].address, -1);
    EXPECT_EQ(l[1].address, -1);
    EXPECT_EQ(l[2].address, -1) << "a label alone places nothing";
    EXPECT_EQ(l[3].address, 0x8000);
    // The text starts at column 10. After "A9 01" come 8 blanks up to column 28, then the source's
    // own 8 leading blanks.
    EXPECT_EQ(std::string(l[3].text.Begin(), l[3].text.End()), "8000 A9 01                LDA #1");
    EXPECT_EQ(l[4].address, 0x8002);
    // "ABCDEF" is six bytes: four on the first line, with the remaining 45 46 from the
    // continuation line appended straight after the source text.
    EXPECT_EQ(std::string(l[4].text.Begin(), l[4].text.End()),
              "8002 41 42 43 44          DB \"ABCDEF\"45 46");
    EXPECT_EQ(l[5].address, 0x8008);
    // The address is 8002H + 6 = 8008H. Offset 18 of the text is column 28, where the source
    // begins, so the continuation must be joined back to give the whole source.
    EXPECT_EQ(std::string(l[5].text.Begin(), l[5].text.End()).substr(18), "        NOP ; " + std::string(120, '-'));
}

} // namespace
