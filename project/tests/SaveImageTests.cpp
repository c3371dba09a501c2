/*
 * Tests SaveImage and ImageOffsetFromText, the parser for hexadecimal offset text. SaveImage
 * writes chip memory from the offset up to the end of memory into a file. The fixture fills memory
 * with a pattern, so a file taken from the wrong place or with the wrong length differs from what
 * Memory returns. Each error must reach the RecordingNotifier as exactly one error box with the
 * given text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/RecordingNotifier.h"
#include "TestFolder.h"
#include "project/SaveImage.h"

namespace {

class SaveImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The a >> 8 term makes each 256-byte page differ, so a file taken 256 bytes off still
        // mismatches. For example, address 0x100 gives byte 0x01 while address 0 gives 0x00.
        for (uint32_t a = 0; a < CHIP_MEMORY_SIZE; ++a) m_chip->ChipMemory[a] = uint8_t(a * 7 + (a >> 8));
    }

    std::string ReadBack(const std::string& a_path) const
    {
        std::ifstream in(a_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Memory(uint32_t a_from) const
    {
        // Returns the bytes from a_from to the end of memory, which is what the file must hold.
        return std::string(reinterpret_cast<const char*>(m_chip->ChipMemory) + a_from, CHIP_MEMORY_SIZE - a_from);
    }

    std::unique_ptr<Chip> m_chip = std::make_unique<Chip>();
    TestFolder m_folder;
    RecordingNotifier m_notifier;
};

// The offset as the dialog gives it, through to the file.
TEST_F(SaveImageTest, WritesMemoryFromTheOffsetToFFFF)
{
    struct Case {
        const char* offsetText;
        size_t size;
    };
    // The file size is 0x10000 minus the offset. "4000" gives 0xC000 bytes, "0" gives 0x10000
    // bytes, and "FFFF" in either letter case gives one byte.
    for (const Case& c : {Case{"4000", 0xC000}, Case{"0", 0x10000}, Case{"FFFF", 1}, Case{"ffff", 1}}) {
        uint32_t offset = 0;
        ASSERT_TRUE(ImageOffsetFromText(c.offsetText, offset, m_notifier));
        const std::string path = m_folder.At(std::string("image") + c.offsetText + ".bin");
        EXPECT_TRUE(SaveImage(*m_chip, path, offset, m_notifier)) << c.offsetText;
        const std::string saved = ReadBack(path);
        EXPECT_EQ(saved.size(), c.size) << c.offsetText;
        EXPECT_TRUE(saved == Memory(offset)) << c.offsetText;
    }
    EXPECT_TRUE(m_notifier.calls.empty());
}

TEST_F(SaveImageTest, ReplacesAnExistingFile)
{
    // The 0x20000-byte file must be cut down to the 16 bytes from 0xFFF0.
    const std::string path = m_folder.Write("image.bin", std::string(0x20000, 'x'));
    EXPECT_TRUE(SaveImage(*m_chip, path, 0xFFF0, m_notifier));
    EXPECT_TRUE(ReadBack(path) == Memory(0xFFF0));
}

// Both 0x10000 and 0xFFFFFFFF are refused, each with one error box, and no file is created.
TEST_F(SaveImageTest, RefusesAnOffsetOf10000OrMore)
{
    uint32_t offset = 0;
    ASSERT_TRUE(ImageOffsetFromText("10000", offset, m_notifier));
    const std::string path = m_folder.At("image.bin");
    for (uint32_t bad : {offset, 0xFFFFFFFFu}) {
        EXPECT_FALSE(SaveImage(*m_chip, path, bad, m_notifier));
    }
    const NotifierCall tooLarge = ErrorBox("Offset location is too large, must be less than FFFFH.");
    EXPECT_EQ(m_notifier.calls, (std::vector<NotifierCall>{tooLarge, tooLarge}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SaveImageTest, FileThatCannotBeCreated)
{
    const std::string path = m_folder.At("no such folder/image.bin");
    EXPECT_FALSE(SaveImage(*m_chip, path, 0x4000, m_notifier));
    EXPECT_EQ(m_notifier.calls, (std::vector<NotifierCall>{ErrorBox("Can't create " + path + " file.")}));
}

TEST_F(SaveImageTest, FullDisk)
{
    // Writes to /dev/full fail for lack of space, which exercises the write-error path. The test
    // is skipped where the device does not exist.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(SaveImage(*m_chip, "/dev/full", 0x4000, m_notifier));
    EXPECT_EQ(m_notifier.calls,
              (std::vector<NotifierCall>{ErrorBox("Saving file error, hard disk drive is full or crash.")}));
}

// Any number of leading zeros is accepted. A blank, a sign, an H suffix or a non-hex character
// fails with one error box and leaves the output at its old 0x1234.
TEST(ImageOffsetFromText, HexadecimalDigitsWithoutSuffix)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t offset;
    };
    const Case cases[] = {
        {"4000", true, 0x4000},        {"fFfF", true, 0xFFFF},
        {"0", true, 0},                {"000000004000", true, 0x4000},
        {"FFFFFFFF", true, 0xFFFFFFFF}, {"100000000", true, 0xFFFFFFFF}, // beyond 32 bits: too large, no wrap
        {"12G4", false, 0},            {"4000H", false, 0},
        {" 400", false, 0},            {"-1", false, 0},
    };
    for (const Case& c : cases) {
        RecordingNotifier notifier;
        uint32_t offset = 0x1234;
        EXPECT_EQ(ImageOffsetFromText(c.text, offset, notifier), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(offset, c.offset) << c.text;
            EXPECT_TRUE(notifier.calls.empty()) << c.text;
        } else {
            EXPECT_EQ(offset, 0x1234u) << c.text;
            EXPECT_EQ(notifier.calls, (std::vector<NotifierCall>{ErrorBox("Please input Hexadecimal data.")})) << c.text;
        }
    }
}

} // namespace
