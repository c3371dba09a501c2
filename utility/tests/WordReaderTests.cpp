/*
 * Tests for LWordReader, which splits a text file into words and flags each word that begins its
 * line. Every test gets a fresh temporary folder from SetUp, and TearDown deletes it. Write puts
 * raw bytes into one fixed file in that folder. ReadAll opens that file, collects every word, and
 * checks that reading stays finished at the end. The tests cover line layouts, failed opens and
 * reopening.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utility/LWordReader.h"

namespace {

class WordReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "words-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and returns null on failure, and the fatal assert
        // then skips the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string Write(const std::string& bytes)
    {
        std::string path = m_folder + "/words.map";
        // Binary mode keeps CR and NUL bytes as given. The temporary stream closes at the end of
        // the statement, so the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Every word as text, with a '^' in front of words that begin their line.
    std::vector<std::string> ReadAll(const std::string& bytes)
    {
        LWordReader reader;
        EXPECT_TRUE(reader.Open(Write(bytes).c_str(), MAP_FILE_LIMIT));
        std::vector<std::string> words;
        LWord word;
        while (reader.ReadWord(word)) words.push_back((word.firstOnLine ? "^" : "") + word.text);
        // Once the words are exhausted, a further call must still give false.
        EXPECT_FALSE(reader.ReadWord(word));
        return words;
    }

    std::string m_folder;
};

using Words = std::vector<std::string>;

TEST_F(WordReaderTest, TellsWhichWordsBeginTheirLine)
{
    EXPECT_EQ(ReadAll("Label: LDA #1\n  RTS\n"), (Words{"^Label:", "LDA", "#1", "RTS"}));
}

TEST_F(WordReaderTest, LayoutCases)
{
    struct Case {
        std::string bytes;
        Words words;
    };
    const Case cases[] = {
        {"a\n", {"^a"}},                       // a final newline makes no extra word
        {"a", {"^a"}},                         // the file may end inside a word
        {"", {}},
        {" \t\n\n", {}},
        {"a\n\n\tb\nc", {"^a", "b", "^c"}},
        {"x\r\ny\r\n", {"^x", "^y"}},          // CR LF is one line end
        {"x\ry z", {"^x\ry", "z"}},            // a lone CR belongs to the word
        {"a \n b\nc d", {"^a", "b", "^c", "d"}},
        {std::string("n\0l x", 5), {std::string("^n\0l", 4), "x"}},
    };
    // Printing the input names the failing case, since CR and NUL bytes would not show otherwise.
    for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.words) << testing::PrintToString(c.bytes);
}

TEST_F(WordReaderTest, NotOpenGivesFalse)
{
    LWordReader reader;
    LWord word;
    EXPECT_FALSE(reader.ReadWord(word));
    EXPECT_FALSE(reader.Open((m_folder + "/missing.map").c_str(), MAP_FILE_LIMIT));
    EXPECT_FALSE(reader.ReadWord(word));
    EXPECT_FALSE(reader.Open(m_folder.c_str(), MAP_FILE_LIMIT)) << "a folder is no text file";
    // Both the folder and the endless device are rejected as NotRegular.
    EXPECT_EQ(reader.Status(), WholeFileStatus::NotRegular);
    EXPECT_FALSE(reader.Open("/dev/zero", MAP_FILE_LIMIT)) << "an endless device is no text file";
    EXPECT_EQ(reader.Status(), WholeFileStatus::NotRegular);
    // A 10-byte file against a limit of 9 gives TooLarge, and the failed open leaves nothing to
    // read.
    EXPECT_FALSE(reader.Open(Write("0123456789").c_str(), 9));
    EXPECT_EQ(reader.Status(), WholeFileStatus::TooLarge);
    EXPECT_FALSE(reader.ReadWord(word));
}

TEST_F(WordReaderTest, ReopeningStartsAtTheFirstColumnAgain)
{
    std::string path = Write("  indented\n");
    LWordReader reader;
    LWord word;
    ASSERT_TRUE(reader.Open(path.c_str(), MAP_FILE_LIMIT));
    ASSERT_TRUE(reader.ReadWord(word));
    // The leading spaces mean this word does not begin its line.
    EXPECT_FALSE(word.firstOnLine);
    // This overwrites the same words.map file.
    path = Write("first\n");
    ASSERT_TRUE(reader.Open(path.c_str(), MAP_FILE_LIMIT));
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(word.text, "first");
    // The reader must report column zero after reopening, whatever position it reached in the
    // previous file.
    EXPECT_TRUE(word.firstOnLine);
}

} // namespace
