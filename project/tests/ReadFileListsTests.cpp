/*
 * Tests ReadFileLists, which reads the LoadFile, ListFile and MapFile sections of a project. It
 * reports each entry to an IProjectFileSink and fills a ProjectFileLists. RecordingSink turns
 * every sink call into a string, so whole call sequences compare in one expectation. The fixture
 * creates the image files the projects name, and Read rewrites demo.prj, runs the reader and
 * shortens the temporary folder path to "~" so the expected strings stay fixed. Loaded picks out
 * just the image loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "project/ReadFileLists.h"

namespace {

// Records every call of the reader, in order.
class RecordingSink : public IProjectFileSink {
public:
    // Every successful read is expected to start with this call, even when the project has no
    // entries.
    void ClearSymbols() override { calls.push_back("clear"); }
    // The offset is printed in upper-case hex without leading zeros, so 0x38000 becomes "@38000"
    // and an entry written "c000" becomes "@C000". The sink always returns true, so whether an
    // image lands in the lists depends only on the reader.
    bool LoadImage(const std::string& a_strFullPath, uint32_t a_offset) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "@%X", a_offset);
        calls.push_back("load " + a_strFullPath + text);
        return true;
    }
    void ListingFile(const std::string& a_strFullPath) override { calls.push_back("list " + a_strFullPath); }
    void SymbolFile(const std::string& a_strFullPath) override { calls.push_back("map " + a_strFullPath); }

    std::vector<std::string> calls;
};

class ReadFileListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // missing.bin is left uncreated on purpose. The sub/part.bin write also makes Write create
        // the sub folder.
        for (const char* name : {"demo.bin", "bank.bin", "sub/part.bin"}) m_folder.Write(name, "\xA9\x00");
    }

    // Reads a project of the given text; the calls with the folder's path shortened to "~".
    bool Read(const std::string& a_project)
    {
        // Clearing the log first lets one test call Read several times and compare only the last
        // read.
        m_sink.calls.clear();
        bool ok = ReadFileLists(m_folder.Write("demo.prj", a_project).c_str(), m_lists, m_sink);
        for (std::string& call : m_sink.calls) {
            // Only the first occurrence is replaced, which is enough because each logged call
            // holds at most one path.
            size_t at = call.find(m_folder.Path());
            if (at != std::string::npos) call.replace(at, m_folder.Path().size(), "~");
        }
        return ok;
    }

    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_sink.calls) {
            // rfind with position 0 is a prefix test, and substr(5) drops "load ".
            if (call.rfind("load ", 0) == 0) out.push_back(call.substr(5));
        }
        return out;
    }

    TestFolder m_folder;
    RecordingSink m_sink;
    ProjectFileLists m_lists;
};

using Strings = std::vector<std::string>;

// The CPUOption section must produce no sink calls here. A nonzero lastWriteTime shows that the
// image's file time was read.
TEST_F(ReadFileListsTest, DemoProject)
{
    ASSERT_TRUE(Read("; demo project\n"
                     "$[LoadFile]$\n"
                     "demo.bin 0 0\n"
                     "$[ListFile]$\n"
                     "demo.lst\n"
                     "$[MapFile]$\n"
                     "demo.map\n"
                     "$[CPUOption]$\n"
                     "EXOSC XTAL ; crystal fitted\n"
                     "LCDUpdateFreq 30\n"));
    EXPECT_EQ(m_sink.calls, (Strings{"clear", "load ~/demo.bin@0", "list ~/demo.lst", "map ~/demo.map"}));
    ASSERT_EQ(m_lists.images.size(), 1u);
    EXPECT_EQ(m_lists.images[0].path, m_folder.At("demo.bin"));
    EXPECT_EQ(m_lists.images[0].offset, 0u);
    EXPECT_NE(m_lists.images[0].lastWriteTime, 0u);
    EXPECT_EQ(m_lists.listingFile, m_folder.At("demo.lst"));
    EXPECT_EQ(m_lists.symbolFile, m_folder.At("demo.map"));
}

// Header names compare without letter case and may have extra characters after the name, as in
// $[LoadFiles]$. A shorter name, a blank before or after, a missing $ or an inner space keeps the
// section closed.
TEST_F(ReadFileListsTest, HeaderCaseAndPrefixRules)
{
    struct Case {
        const char* header;
        bool opens;
    };
    const Case cases[] = {{"$[LoadFile]$", true},   {"$[loadfile]$", true}, {"$[LOADFILE]$", true},
                          {"$[LoadFiles]$", true},  {"$[LoadFil]$", false}, {"$[LoadFile]$ ", false},
                          {" $[LoadFile]$", false}, {"$[LoadFile]", false}, {"$[Load File]$", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Read(std::string(c.header) + "\ndemo.bin 0 0\n"));
        EXPECT_EQ(Loaded().size(), c.opens ? 1u : 0u) << '"' << c.header << '"';
    }
    // $[MapFil]$ is no header the reader knows, so it ends the MapFile section and b.map is not
    // taken as the symbol file.
    ASSERT_TRUE(Read("$[listfiles]$\na.lst\n$[MAPFILEX]$\na.map\n$[MapFil]$\nb.map\n"));
    EXPECT_EQ(m_lists.listingFile, m_folder.At("a.lst"));
    EXPECT_EQ(m_lists.symbolFile, m_folder.At("a.map"));
}

TEST_F(ReadFileListsTest, HeaderWithTrailingBlankIsIgnoredWithItsEntries)
{
    // Also right after another $[LoadFile]$ section: its entries are not that section's.
    ASSERT_TRUE(Read("$[LoadFile]$\ndemo.bin 0 0\n$[LoadFile]$ \nbank.bin 0 4000\n$[MapFile]$\ndemo.map\n"));
    EXPECT_EQ(Loaded(), Strings{"~/demo.bin@0"});
    EXPECT_EQ(m_lists.symbolFile, m_folder.At("demo.map"));
}

// An entry is a name, a code whose first character must be '0', and a hexadecimal offset. A wrong
// code or a missing offset skips just that entry. An offset with non-hex characters ends the
// section, so later entries are not loaded. A missing image is still reported, but the entries
// after it are not. Backslashes become slashes, and . and .. parts are collapsed.
TEST_F(ReadFileListsTest, ImageEntries)
{
    struct Case {
        const char* entries;
        Strings loaded;
    };
    const Case cases[] = {
        {"demo.bin 0 0000 ; main image\n", {"~/demo.bin@0"}},
        {"demo.bin 0 38000\n", {"~/demo.bin@38000"}},
        {"demo.bin\t0\t4000\n", {"~/demo.bin@4000"}},
        {"demo.bin 0 c000\n", {"~/demo.bin@C000"}},
        {"demo.bin 00 0\n", {"~/demo.bin@0"}},  // only the first character of the code counts
        {"demo.bin 1 0\nbank.bin 0 4000\n", {"~/bank.bin@4000"}},
        {"demo.bin 0\nbank.bin 0 4000\n", {"~/bank.bin@4000"}},
        {"demo.bin 0 0000H\nbank.bin 0 4000\n", {}},
        {"demo.bin 0 3G00\nbank.bin 0 4000\n", {}},
        {"demo.bin 1 0000H\nbank.bin 0 4000\n", {}}, // the offset is read before the code
        {"bank.bin 0 4000\nmissing.bin 0 0\ndemo.bin 0 0\n", {"~/bank.bin@4000", "~/missing.bin@0"}},
        {"sub/part.bin 0 8000\n", {"~/sub/part.bin@8000"}},
        {"sub\\part.bin 0 8000\n", {"~/sub/part.bin@8000"}},
        {"./sub/../demo.bin 0 0\n", {"~/demo.bin@0"}},
        {"demo.bin 0 0\n\n; note\ndemo.bin 0 4000\n", {"~/demo.bin@0", "~/demo.bin@4000"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Read(std::string("$[LoadFile]$\n") + c.entries));
        EXPECT_EQ(Loaded(), c.loaded) << c.entries;
    }
}

// missing.bin was reported to the sink but has no write time, so it is left out of the list, and
// demo.bin after it is not reached.
TEST_F(ReadFileListsTest, ImageListHoldsOnlyImagesWhoseTimeWasRead)
{
    ASSERT_TRUE(Read("$[LoadFile]$\nbank.bin 0 38000\nmissing.bin 0 0\ndemo.bin 0 0\n"));
    ASSERT_EQ(m_lists.images.size(), 1u);
    EXPECT_EQ(m_lists.images[0].path, m_folder.At("bank.bin"));
    EXPECT_EQ(m_lists.images[0].offset, 0x38000u);
}

// The bad offset ends only the current LoadFile section. The MapFile section and the second
// LoadFile section that follow are still read.
TEST_F(ReadFileListsTest, EarlyEndOfLoadFileSectionKeepsScanning)
{
    ASSERT_TRUE(Read("$[LoadFile]$\ndemo.bin 0 0000H\nbank.bin 0 4000\n"
                     "$[MapFile]$\ndemo.map\n"
                     "$[LoadFile]$\nbank.bin 0 4000\n"));
    EXPECT_EQ(Loaded(), Strings{"~/bank.bin@4000"});
    EXPECT_EQ(m_lists.symbolFile, m_folder.At("demo.map"));
}

// Every entry line reaches the sink, and words after the first are ignored. The last entry of each
// kind becomes the stored file.
TEST_F(ReadFileListsTest, LastEntryWinsAndEveryOccurrenceCounts)
{
    ASSERT_TRUE(Read("$[ListFile]$\nfirst.lst\nsecond.lst extra\n$[MapFile]$\na.map\n$[MapFile]$\nb.map\n"));
    EXPECT_EQ(m_sink.calls,
              (Strings{"clear", "list ~/first.lst", "list ~/second.lst", "map ~/a.map", "map ~/b.map"}));
    EXPECT_EQ(m_lists.listingFile, m_folder.At("second.lst"));
    EXPECT_EQ(m_lists.symbolFile, m_folder.At("b.map"));
}

// Unlike ReadCpuOptions, this reader drops a final line that has no newline.
TEST_F(ReadFileListsTest, LastLineWithoutNewlineIsNotUsed)
{
    ASSERT_TRUE(Read("$[ListFile]$\ndemo.lst\n$[MapFile]$\ndemo.map"));
    EXPECT_EQ(m_lists.listingFile, m_folder.At("demo.lst"));
    EXPECT_EQ(m_lists.symbolFile, "");
    EXPECT_EQ(m_sink.calls, (Strings{"clear", "list ~/demo.lst"}));
}

// The 1500-character line is dropped whole even though it starts with a valid entry. 13 characters
// plus 1010 x's gives the 1023-character line that is still read.
TEST_F(ReadFileListsTest, LongLineIsSkippedWholeAndTheNextLineRead)
{
    std::string longLine = "demo.bin 0 0 " + std::string(1500 - 13, 'x');
    ASSERT_TRUE(Read("$[LoadFile]$\n" + longLine + "\nbank.bin 0 4000\n"));
    EXPECT_EQ(Loaded(), Strings{"~/bank.bin@4000"});
    // A 1023-character entry is still read.
    std::string fits = "demo.bin 0 0 " + std::string(1023 - 13, 'x');
    ASSERT_TRUE(Read("$[LoadFile]$\n" + fits + "\n"));
    EXPECT_EQ(Loaded(), Strings{"~/demo.bin@0"});
}

TEST_F(ReadFileListsTest, WindowsLineEnds)
{
    ASSERT_TRUE(Read("$[LoadFile]$\r\nsub\\part.bin 0 4000\r\n$[ListFile]$\r\ndemo.lst\r\n"));
    EXPECT_EQ(Loaded(), Strings{"~/sub/part.bin@4000"});
    EXPECT_EQ(m_lists.listingFile, m_folder.At("demo.lst"));
}

// Entries before any header, entries in an unknown section, and a ListFile line of only blanks and
// tabs produce no calls.
TEST_F(ReadFileListsTest, OtherLinesAreIgnored)
{
    ASSERT_TRUE(Read("demo.bin 0 0\n$[ZQKey]$\ndemo.bin 0 0\n$[ListFile]$\n \t \n"));
    EXPECT_EQ(m_sink.calls, Strings{"clear"});
    EXPECT_EQ(m_lists.listingFile, "");
}

// The second read must not keep anything from the first, even though the same lists object is
// reused.
TEST_F(ReadFileListsTest, EachReadStartsFromEmptyLists)
{
    ASSERT_TRUE(Read("$[LoadFile]$\ndemo.bin 0 0\n$[ListFile]$\na.lst\n$[MapFile]$\na.map\n"));
    ASSERT_TRUE(Read("; nothing\n"));
    EXPECT_TRUE(m_lists.images.empty());
    EXPECT_EQ(m_lists.listingFile, "");
    EXPECT_EQ(m_lists.symbolFile, "");
    EXPECT_EQ(m_sink.calls, Strings{"clear"});
}

// On an open failure the sink gets no calls at all, not even ClearSymbols, and the lists from the
// earlier read stay as they were.
TEST_F(ReadFileListsTest, UnopenableProjectChangesNothing)
{
    ASSERT_TRUE(Read("$[LoadFile]$\ndemo.bin 0 0\n$[ListFile]$\na.lst\n"));
    m_sink.calls.clear();
    EXPECT_FALSE(ReadFileLists(m_folder.At("missing.prj").c_str(), m_lists, m_sink));
    EXPECT_FALSE(ReadFileLists(m_folder.Path().c_str(), m_lists, m_sink));
    EXPECT_TRUE(m_sink.calls.empty());
    EXPECT_EQ(m_lists.images.size(), 1u);
    EXPECT_EQ(m_lists.listingFile, m_folder.At("a.lst"));
}

} // namespace
