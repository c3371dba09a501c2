#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "project/ListFileRead.h"

namespace {

// A numbered listing line: column 0 blank, the number right-aligned in columns 1-5, a
// blank, three blanks (7-9), the address field (10-13), a blank, then the rest.
std::string Numbered(int a_number, const char* a_address, const std::string& a_rest)
{
    char head[64];
    // %-4s pads an empty address to four blanks, so the text column is always 10. (12, "8000",
    // "x") gives "    12    8000 x".
    std::snprintf(head, sizeof head, " %5d    %-4s ", a_number, a_address);
    return head + a_rest + "\n";
}

std::string Continuation(const std::string& a_rest)
{
    // Text at column 20, the number columns blank.
    return std::string(20, ' ') + a_rest + "\n";
}

// A plain copy of a ListLine, so a whole listing compares in one EXPECT_EQ.
struct Line {
    std::string text;
    int32_t address;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& a_line, std::ostream* a_out)
{
    *a_out << '{' << testing::PrintToString(a_line.text) << ", " << a_line.address << '}';
}

// Copies each record between Begin and End and checks that a zero follows its text.
std::vector<Line> Lines(const ListFileRead& a_reader)
{
    std::vector<Line> lines;
    for (const ListLine* p = a_reader.Begin(); p != a_reader.End(); ++p) {
        EXPECT_EQ(*p->text.End(), '\0') << "every text is zero-terminated";
        lines.push_back(Line{std::string(p->text.Begin(), p->text.End()), p->address});
    }
    return lines;
}

const std::string kHeader = "Zq assembler listing          page 1\n\n";

TEST(ListFileRead, StartsWithOneEmptyLine)
{
    ListFileRead reader;
    // A fresh reader holds one empty record with no address, unlike a failed Read, which leaves
    // none.
    EXPECT_EQ(Lines(reader), (std::vector<Line>{{"", -1}}));
    EXPECT_EQ(reader.FileName(), "");
    EXPECT_FALSE(reader.Reload());
}

TEST(ListFileRead, LayoutCases)
{
    struct Case {
        const char* what;
        std::string listing;
        std::vector<Line> lines;
    };
    // A 126-character line is ten columns of number plus 116 characters of text. "    5" has its
    // number outside columns 1-5 and gives no record. substr(0, 18) removes only the newline,
    // keeping "RTS" whole.
    const Case cases[] = {
        {"address and text",
         Numbered(1, "", "; demo") + Numbered(12, "8000", "A9 01      LDA #1"),
         {{"     ; demo", -1}, {"8000 A9 01      LDA #1", 0x8000}}},
        {"columns 7-14 blank: no address", Numbered(1, "", "") + Numbered(13, "", "main:"),
         {{"     ", -1}, {"     main:", -1}}},
        {"continuation appended directly",
         Numbered(1, "8000", "A2 00 A0 03 LDX #0") + Continuation("A9 00"),
         {{"8000 A2 00 A0 03 LDX #0A9 00", 0x8000}}},
        {"two continuations", Numbered(1, "8000", "x") + Continuation("A") + Continuation("B"),
         {{"8000 xAB", 0x8000}}},
        {"G among the address digits", Numbered(1, "80G0", "x"), {{"80G0 x", -1}}},
        {"lower-case address", Numbered(1, "c0ff", "x"), {{"c0ff x", 0xC0FF}}},
        {"lines before line 1 are passed over",
         kHeader + Numbered(7, "9000", "x") + Numbered(1, "8000", "y"), {{"8000 y", 0x8000}}},
        {"blank number columns skip the line",
         Numbered(1, "8000", "x") + "      page 2\n" + Numbered(2, "8001", "y"),
         {{"8000 x", 0x8000}, {"8001 y", 0x8001}}},
        {"malformed number skips the line",
         Numbered(1, "8000", "x") + "   1a    8001 y\n" + "  1 2    8002 z\n" + Numbered(3, "8003", "w"),
         {{"8000 x", 0x8000}, {"8003 w", 0x8003}}},
        {"number filling columns 1-5", Numbered(1, "", "") + Numbered(12345, "8000", "x"),
         {{"     ", -1}, {"8000 x", 0x8000}}},
        {"empty lines skipped", Numbered(1, "8000", "x") + "\n\n" + Numbered(2, "8001", "y"),
         {{"8000 x", 0x8000}, {"8001 y", 0x8001}}},
        {"short numbered lines",
         Numbered(1, "", "") + "     2\n" + "     3 \n" + "     4    80\n" + "    5\n",
         {{"     ", -1}, {"", -1}, {"", -1}, {"80", -1}}},
        {"tabs kept", Numbered(1, "8000", "A9 01\tLDA\t#1"), {{"8000 A9 01\tLDA\t#1", 0x8000}}},
        {"last line without newline keeps its end", Numbered(1, "8000", "RTS").substr(0, 18),
         {{"8000 RTS", 0x8000}}},
        {"CR LF line ends", " " + std::string("    1    8000 x\r\n") + "     2    8001 y\r\n",
         {{"8000 x", 0x8000}, {"8001 y", 0x8001}}},
    };
    // One file path is rewritten for every case, so FileName must match it each time.
    TestFolder folder;
    for (const Case& c : cases) {
        ListFileRead reader;
        std::string path = folder.Write("demo.lst", c.listing);
        ASSERT_TRUE(reader.Read(path.c_str())) << c.what;
        EXPECT_EQ(Lines(reader), c.lines) << c.what;
        EXPECT_EQ(reader.FileName(), path) << c.what;
    }
}

TEST(ListFileRead, LongLineKeepsItsFirst126Characters)
{
    TestFolder folder;
    std::string rest(200, 'x');
    std::string line = Numbered(1, "8000", rest);
    ListFileRead reader;
    ASSERT_TRUE(reader.Read(folder.Write("demo.lst", line + Numbered(2, "8001", "y")).c_str()));
    std::vector<Line> lines = Lines(reader);
    ASSERT_EQ(lines.size(), 2u);
    // 200 x's after the 15-column head make 215 characters. Only the first 126 are kept, and the
    // text is characters 10 to 125 (116 of them).
    EXPECT_EQ(lines[0].text, line.substr(10, 126 - 10));
    EXPECT_EQ(lines[1], (Line{"8001 y", 0x8001}));
    // A line of 126 characters is whole.
    std::string whole = Numbered(1, "8000", std::string(126 - 15, 'z'));
    ASSERT_TRUE(reader.Read(folder.Write("demo.lst", whole).c_str()));
    EXPECT_EQ(Lines(reader)[0].text, whole.substr(10, 126 - 10));
}

TEST(ListFileRead, NoLineOneGivesFalseAndAnEmptyListing)
{
    TestFolder folder;
    for (std::string listing : {kHeader + Numbered(2, "8000", "x"), std::string(), std::string("    1\n"),
                                std::string(" 1    8000 x\n")}) {
        ListFileRead reader;
        EXPECT_FALSE(reader.Read(folder.Write("demo.lst", listing).c_str()));
        EXPECT_EQ(reader.Begin(), reader.End());
        EXPECT_EQ(reader.FileName(), "");
    }
}

TEST(ListFileRead, UnreadableFileKeepsTheLines)
{
    TestFolder folder;
    ListFileRead reader;
    std::string path = folder.Write("demo.lst", Numbered(1, "8000", "x"));
    ASSERT_TRUE(reader.Read(path.c_str()));
    // Neither a missing file nor a folder replaces what was read before.
    EXPECT_FALSE(reader.Read(folder.At("missing.lst").c_str()));
    EXPECT_FALSE(reader.Read(folder.Path().c_str()));
    EXPECT_EQ(Lines(reader), (std::vector<Line>{{"8000 x", 0x8000}}));
    EXPECT_EQ(reader.FileName(), path);
}

TEST(ListFileRead, ReloadReadsTheFileAgainAndClearForgetsIt)
{
    TestFolder folder;
    ListFileRead reader;
    std::string path = folder.Write("demo.lst", Numbered(1, "8000", "x"));
    ASSERT_TRUE(reader.Read(path.c_str()));
    folder.Write("demo.lst", Numbered(1, "9000", "y") + Numbered(2, "9001", "z"));
    // Reload reads the same path again and picks up the new content.
    ASSERT_TRUE(reader.Reload());
    EXPECT_EQ(Lines(reader), (std::vector<Line>{{"9000 y", 0x9000}, {"9001 z", 0x9001}}));
    reader.Clear();
    EXPECT_EQ(reader.Begin(), reader.End());
    EXPECT_EQ(reader.FileName(), "");
    // After Clear no file name is left to reload.
    EXPECT_FALSE(reader.Reload());
}

TEST(ListFileRead, NulBytesEndALinesText)
{
    TestFolder folder;
    ListFileRead reader;
    // "c\0d" ends at the NUL as "c", and a line starting with NUL is skipped.
    std::string listing = Numbered(1, "8000", "ab") + std::string("     2    8001 c\0d\n", 19) +
                          std::string("\0junk\n", 6) + Numbered(3, "8002", "e");
    ASSERT_TRUE(reader.Read(folder.Write("demo.lst", listing).c_str()));
    EXPECT_EQ(Lines(reader), (std::vector<Line>{{"8000 ab", 0x8000}, {"8001 c", 0x8001}, {"8002 e", 0x8002}}));
}

TEST(ListFileRead, ManyLinesInOneBlock)
{
    TestFolder folder;
    std::string listing;
    for (int i = 1; i <= 5000; ++i) {
        char address[8];
        std::snprintf(address, sizeof address, "%04X", 0x8000 + i);
        listing += Numbered(i, address, "EA          NOP");
    }
    ListFileRead reader;
    ASSERT_TRUE(reader.Read(folder.Write("demo.lst", listing).c_str()));
    ASSERT_EQ(reader.Count(), 5000u);
    EXPECT_EQ(reader.Begin()[4999].address, 0x8000 + 5000);
    // The texts lie end to end in one block.
    EXPECT_EQ(reader.Begin()[1].text.Begin(), reader.Begin()[0].text.End() + 1);
}

} // namespace
