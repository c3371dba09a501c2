/*
 * Checks ProjectSectionReader's header matching and entry reading, and the small text helpers that
 * go with it. Open takes a file, FindSection moves forward to the next header that matches, and
 * NextEntry yields that section's entries until the next header. The tests run each section to
 * exhaustion, so they show which lines count as headers, which as entries, and what is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "project/ProjectSections.h"

namespace {

using Lines = std::vector<std::string>;

// Writes a_bytes to a fresh temporary file and gathers the entries of every occurrence of
// a_header, in file order.
Lines SectionLines(const std::string& a_bytes, const char* a_header)
{
    TestFolder folder;
    ProjectSectionReader reader;
    EXPECT_TRUE(reader.Open(folder.Write("demo.prj", a_bytes).c_str()));
    Lines lines;
    while (reader.FindSection(a_header)) {
        std::string line;
        while (reader.NextEntry(line)) lines.push_back(line);
    }
    return lines;
}

TEST(ProjectSections, EveryOccurrenceOfTheSectionInFileOrder)
{
    const std::string project =
        "$[LcdMatrix]$\n"
        "Width 120 ; dots\n"
        "$[ZQKey]$\n"
        "Key 1\n"
        "$[lcdmatrix]$ ; again\n"
        "Height 64\n"
        "$[LcdMatrix]$\n"
        "\n"
        "$[LcdMatrixX]$\n"
        "Skip 1\n"
        "$[LcdMatrix]$\n"
        "Last 1";
    // The header match ignores case and allows a trailing comment. Comments after entries and
    // blank lines are dropped, "$[LcdMatrixX]$" does not match, and a last line without a newline
    // still counts.
    EXPECT_EQ(SectionLines(project, "$[LcdMatrix]$"), (Lines{"Width 120", "Height 64", "Last 1"}));
    EXPECT_EQ(SectionLines(project, "$[ZQKey]$"), (Lines{"Key 1"}));
    EXPECT_EQ(SectionLines(project, "$[QV5820]$"), Lines{});
}

TEST(ProjectSections, HeaderMustBeTheWholeTrimmedLine)
{
    // Neither a header with leading blanks nor one with text after "]$" starts the section, so
    // nothing is read.
    EXPECT_EQ(SectionLines("  $[ZQKey]$\nA 1\n$[ZQKey]$x\nB 1\n", "$[ZQKey]$"), Lines{});
    // A "$[" line that does not end in "]$" is an entry of the section.
    EXPECT_EQ(SectionLines("$[ZQKey]$\n$[x\nA 1\n", "$[ZQKey]$"), (Lines{"$[x", "A 1"}));
}

TEST(ProjectSections, NextEntryBeforeAnySectionGivesNothing)
{
    TestFolder folder;
    ProjectSectionReader reader;
    ASSERT_TRUE(reader.Open(folder.Write("demo.prj", "A 1\n$[ZQKey]$\nB 2\n").c_str()));
    std::string line;
    // Before FindSection there is no current section, so the entry "A 1" is not given.
    EXPECT_FALSE(reader.NextEntry(line));
    ASSERT_TRUE(reader.FindSection("$[ZQKey]$"));
    ASSERT_TRUE(reader.NextEntry(line));
    EXPECT_EQ(line, "B 2");
    EXPECT_FALSE(reader.NextEntry(line));
    // The reader only moves forward, so the section it already passed is not found again.
    EXPECT_FALSE(reader.FindSection("$[ZQKey]$"));
}

TEST(ProjectSections, SplitEntryAtBlanksAndTabs)
{
    EXPECT_EQ(SplitEntry(" EXOSC\t XTAL  x"), (Lines{"EXOSC", "XTAL", "x"}));
    EXPECT_EQ(SplitEntry("  "), Lines{});
    // A crowded line gives its first 100 tokens instead of failing.
    std::string crowded;
    for (int i = 0; i < 300; ++i) crowded += "t" + std::to_string(i) + " ";
    Lines tokens = SplitEntry(crowded);
    ASSERT_EQ(tokens.size(), 100u);
    EXPECT_EQ(tokens[0], "t0");
    EXPECT_EQ(tokens[99], "t99");
}

TEST(ProjectSections, NameComparisons)
{
    EXPECT_TRUE(EqualsNoCase("exosc", "EXOSC"));
    EXPECT_FALSE(EqualsNoCase("EXOSC2", "EXOSC"));
    EXPECT_FALSE(EqualsNoCase("EXOS", "EXOSC"));
    // Only the first 8 characters count: "loadfiles]$" begins with "loadfile", while "Load]$" runs
    // out of matching characters before 8.
    EXPECT_TRUE(PrefixEqualsNoCase("loadfiles]$", "LoadFile", 8));
    EXPECT_FALSE(PrefixEqualsNoCase("Load]$", "LoadFile", 8));
    EXPECT_TRUE(IsSectionHeader("$[]$"));
    // A trailing blank after "]$" is enough to make the line no header.
    EXPECT_FALSE(IsSectionHeader("$[x]$ "));
    EXPECT_FALSE(IsSectionHeader("$[x"));
}

} // namespace
