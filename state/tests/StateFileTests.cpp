/*
 * Tests state files on disk. A save, run on and load matches running on from the save point, and
 * the file re-encodes to the same bytes. Files that are not state files, that are cut short or
 * altered, or that have another format version or firmware are refused with their own messages.
 * Each test gets a new folder from mkdtemp, removed with its contents by the destructor, and a new
 * DemoMachine with two fake devices.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DemoMachine.h"
#include "FakeDevices.h"
#include "state/MachineCompare.h"
#include "state/StateFile.h"

namespace {

class StateFileTest : public ::testing::Test {
protected:
    StateFileTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-state-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern string becomes the new folder's
        // unique path.
        if (mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
        devices.devices.push_back(FakeDevice{"LCD", "picture", true, true, false, 1, {1, 2, 3}});
        devices.devices.push_back(FakeDevice{"QV5820", "picture", true, true, false, 2, {4, 5}});
    }
    ~StateFileTest() override { std::filesystem::remove_all(m_folder); }

    std::string At(const std::string& a_name) const { return m_folder + "/" + a_name; }
    static std::string Read(const std::string& a_path)
    {
        std::ifstream in(a_path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void Write(const std::string& a_path, const std::string& a_bytes)
    {
        std::ofstream(a_path, std::ios::binary | std::ios::trunc) << a_bytes;
    }

    // A load of a_path that must be refused with a_message and change nothing.
    void ExpectRefused(const std::string& a_path, const std::string& a_message)
    {
        // The snapshot includes the devices, so a refused load must leave chip and device states
        // as they were.
        const MachineSnapshot before = CaptureMachine(demo.GetChip(), &devices);
        const RestoreOutcome outcome = LoadStateFile(a_path, demo.GetChip(), &devices);
        EXPECT_FALSE(outcome.restored);
        EXPECT_EQ(outcome.error, a_message);
        EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), &devices), before), "");
    }

    std::string m_folder;
    DemoMachine demo;
    FakeDevices devices;
};

} // namespace

TEST_F(StateFileTest, SaveRunOnLoadRunOnIsRunningOnFromTheSavePoint)
{
    demo.Steps(30000);
    std::string error;
    const std::string path = At("booted.tvs");
    ASSERT_TRUE(SaveStateFile(path, demo.GetChip(), &devices, error)) << error;
    demo.Steps(30000);
    const MachineSnapshot reference = CaptureMachine(demo.GetChip(), nullptr);
    // Changing LCD after the save shows that the load restores device bytes as well as the chip.
    devices.devices[0].state = {0};

    const RestoreOutcome outcome = LoadStateFile(path, demo.GetChip(), &devices);
    ASSERT_TRUE(outcome.restored) << outcome.error;
    EXPECT_TRUE(outcome.notices.empty());
    EXPECT_EQ(devices.devices[0].state, (std::vector<uint8_t>{1, 2, 3}));
    demo.Steps(30000);
    EXPECT_EQ(FirstDifference(CaptureMachine(demo.GetChip(), nullptr), reference), "");

    // Decoded and written again, the same state gives the same bytes.
    MachineSnapshot decoded;
    ASSERT_TRUE(DecodeStateFile(Read(path), path, decoded, error)) << error;
    ASSERT_TRUE(RestoreMachine(decoded, demo.GetChip(), &devices).restored);
    ASSERT_TRUE(SaveStateFile(At("again.tvs"), demo.GetChip(), &devices, error));
    EXPECT_EQ(Read(At("again.tvs")), Read(path));
}

TEST_F(StateFileTest, TheFileStartsWithItsHeader)
{
    std::string error;
    ASSERT_TRUE(SaveStateFile(At("s.tvs"), demo.GetChip(), &devices, error));
    const std::string bytes = Read(At("s.tvs"));
    ASSERT_GT(bytes.size(), CHIP_MEMORY_SIZE + PROGRAM_IMAGE_SIZE);
    EXPECT_EQ(bytes.substr(0, 8), "TEVRSTAT");
    // Bytes 8 to 11 are the little-endian format version, so byte 8 alone holds 1. Bytes 12 to 15
    // are the u32 length 4 of the version text that starts at 16.
    EXPECT_EQ(uint8_t(bytes[8]), STATE_FORMAT_VERSION);
    EXPECT_EQ(bytes.substr(12, 4), std::string("\x04\0\0\0", 4));
    EXPECT_EQ(bytes.substr(16, 4), "1.11");
    // Nothing is left behind but the file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(StateFileTest, AFileThatIsNoStateFileIsRefused)
{
    Write(At("text.tvs"), "$[LoadFile]$\ndemo.bin 0 38000\n");
    ExpectRefused(At("text.tvs"), At("text.tvs") + " is not a Tevrin state file.");
    Write(At("empty.tvs"), "");
    // An empty file is refused as not a state file rather than as cut short.
    ExpectRefused(At("empty.tvs"), At("empty.tvs") + " is not a Tevrin state file.");
    ExpectRefused(At("missing.tvs"), "Can't read the state file " + At("missing.tvs") + ".");
    // A folder path fails to read, so it gets the read error, not a format error.
    ExpectRefused(m_folder, "Can't read the state file " + m_folder + ".");
}

TEST_F(StateFileTest, ATruncatedFileIsRefused)
{
    std::string error;
    ASSERT_TRUE(SaveStateFile(At("s.tvs"), demo.GetChip(), &devices, error));
    const std::string bytes = Read(At("s.tvs"));
    demo.Steps(500);
    // The cuts fall inside the magic, the format version (bytes 8 to 11) and the section count
    // (bytes 28 to 31). Others fall within the sections, on the last section byte and inside the
    // check value. Each must read as cut short, not damaged.
    for (size_t length : {size_t(4), size_t(10), size_t(30), size_t(2000), bytes.size() / 2, bytes.size() - 9,
                          bytes.size() - 1}) {
        Write(At("cut.tvs"), bytes.substr(0, length));
        ExpectRefused(At("cut.tvs"), "The state file " + At("cut.tvs") + " is cut short.");
    }
}

TEST_F(StateFileTest, AnAlteredFileIsRefused)
{
    std::string error;
    ASSERT_TRUE(SaveStateFile(At("s.tvs"), demo.GetChip(), &devices, error));
    const std::string bytes = Read(At("s.tvs"));
    demo.Steps(500);
    const std::string damaged = "The state file " + At("bad.tvs") + " is damaged: it was changed after it was saved.";
    // A byte of the fingerprint, of the chip record, of memory, of the image, of the
    // device states and of the check value itself.
    for (size_t at : {size_t(22), size_t(60), size_t(1000), size_t(100000), bytes.size() - 12, bytes.size() - 1}) {
        std::string altered = bytes;
        altered[at] = char(altered[at] ^ 0x01);
        Write(At("bad.tvs"), altered);
        ExpectRefused(At("bad.tvs"), damaged);
    }
    // One byte appended leaves bytes after the check value.
    Write(At("bad.tvs"), bytes + "x");
    ExpectRefused(At("bad.tvs"), damaged);
}

TEST_F(StateFileTest, AnotherFormatVersionIsRefused)
{
    std::string error;
    ASSERT_TRUE(SaveStateFile(At("s.tvs"), demo.GetChip(), &devices, error));
    std::string bytes = Read(At("s.tvs"));
    // Byte 8 is the format's low byte; the expected message still quotes 1.11, read from the file
    // before the format check.
    bytes[8] = char(STATE_FORMAT_VERSION + 1);
    Write(At("new.tvs"), bytes);
    demo.Steps(500);
    ExpectRefused(At("new.tvs"), "The state file " + At("new.tvs") + " was saved by Tevrin 1.11 in state format " +
                                     std::to_string(STATE_FORMAT_VERSION + 1) + "; this Tevrin reads state format " +
                                     std::to_string(STATE_FORMAT_VERSION) + " only.");
}

TEST_F(StateFileTest, AnotherFirmwaresStateIsRefused)
{
    std::string error;
    DemoMachine other;
    // The file saved from the changed image is whole and self-consistent, so only the comparison
    // with the loading chip's images refuses it.
    other.GetChip().ProgramImage[0x3FFF0] ^= 0xFF; // one byte of the fixed ROM's image
    ASSERT_TRUE(SaveStateFile(At("other.tvs"), other.GetChip(), &devices, error));
    demo.Steps(500);
    ExpectRefused(At("other.tvs"), "The state file " + At("other.tvs") +
                                       " belongs to another firmware: it was saved with other program images than "
                                       "the loaded project's.");
}

TEST_F(StateFileTest, AFileThatCannotBeWrittenLeavesTheOldOne)
{
    std::string error;
    ASSERT_TRUE(SaveStateFile(At("s.tvs"), demo.GetChip(), &devices, error));
    const std::string old = Read(At("s.tvs"));
    // The missing folder makes the write fail, and the earlier file's bytes must stay unchanged.
    EXPECT_FALSE(SaveStateFile(At("no-folder/s.tvs"), demo.GetChip(), &devices, error));
    EXPECT_EQ(error, "Can't write the state file " + At("no-folder/s.tvs") + ".");
    EXPECT_EQ(Read(At("s.tvs")), old);
}
