// The memory map: RAM views and nibble rules of a committed write, unwritable bytes,
// access rights, program image loading and the bank window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "chip/Chip.h"

namespace {

// Each test gets a fresh Chip. m points straight into its ChipMemory, so tests can read or poke
// bytes without going through the write path.
class MemoryMapTest : public ::testing::Test {
protected:
    std::unique_ptr<Chip> chip = std::make_unique<Chip>();
    uint8_t* m = chip->ChipMemory;

    // Fills RAM with a pattern through WriteByte, so that every view agrees.
    void FillRam()
    {
        // Writing through WriteByte rather than into m keeps every mirror and nibble view
        // consistent with RAM before a case changes one byte.
        for (uint32_t i = 0; i < RAM_SIZE; ++i) chip->WriteByte(RAM_BASE + i, uint8_t(i * 7 + 3));
    }
    uint8_t Ram(uint32_t i) const { return uint8_t(i * 7 + 3); }
};

struct ByteChange {
    uint32_t address;
    uint8_t value;
};

// One write through WriteByte, plus every byte of ChipMemory it must change and the value each
// must end with. Any byte not listed must stay as it was.
struct RamViewCase {
    const char* name;
    uint32_t address;
    uint8_t value;
    std::vector<ByteChange> changes; // every byte of ChipMemory that changes
};

class RamViewWrite : public MemoryMapTest, public ::testing::WithParamInterface<RamViewCase> {};

// The expected image is the whole memory after FillRam with only the listed bytes changed.
// Comparing all CHIP_MEMORY_SIZE bytes catches a stray write to any view, not just a missing one.
TEST_P(RamViewWrite, ChangesExactlyTheViewsOfOneRamByte)
{
    FillRam();
    const RamViewCase& c = GetParam();
    std::vector<uint8_t> expected(m, m + CHIP_MEMORY_SIZE);
    for (const ByteChange& b : c.changes) expected[b.address] = b.value;

    EXPECT_TRUE(chip->WriteByte(c.address, c.value));

    for (uint32_t a = 0; a < CHIP_MEMORY_SIZE; ++a)
        ASSERT_EQ(m[a], expected[a]) << "address " << std::hex << a;
}

// RAM pattern: RAM[i] = i x 7 + 3 (0x05 -> 0x26, 0x10 -> 0x73, 0x80 -> 0x83).
INSTANTIATE_TEST_SUITE_P(
    MemoryMap, RamViewWrite,
    ::testing::Values(
        RamViewCase{"ZeroPage", 0x0085, 0xA5,
                    {{0x0085, 0xA5}, {0x1805, 0xA5}, {0x0105, 0xA5}, {0x0805, 0x05}, {0x1005, 0x0A}}},
        RamViewCase{"StackPageBelow80", 0x0110, 0x42,
                    {{0x0110, 0x42}, {0x1810, 0x42}, {0x0090, 0x42}, {0x0810, 0x02}, {0x1010, 0x04}}},
        RamViewCase{"StackPageAbove80", 0x01F0, 0x11,
                    {{0x01F0, 0x11}, {0x18F0, 0x11}, {0x08F0, 0x01}, {0x10F0, 0x01}}},
        RamViewCase{"RamFirstByte", 0x1800, 0x9C,
                    {{0x1800, 0x9C}, {0x0080, 0x9C}, {0x0100, 0x9C}, {0x0800, 0x0C}, {0x1000, 0x09}}},
        RamViewCase{"RamStackOnly", 0x1880, 0x55,
                    {{0x1880, 0x55}, {0x0180, 0x55}, {0x0880, 0x05}, {0x1080, 0x05}}},
        RamViewCase{"RamLastByte", 0x1B7F, 0xEE, {{0x1B7F, 0xEE}, {0x0B7F, 0x0E}, {0x137F, 0x0E}}},
        // RAM[0x123] = 0xF8: only its low nibble changes, the high-nibble view stays.
        RamViewCase{"LowNibbleAbove100", 0x0923, 0x3C, {{0x0923, 0x0C}, {0x1923, 0xFC}}},
        // RAM[0x05] = 0x26.
        RamViewCase{"LowNibbleZeroPage", 0x0805, 0xF9,
                    {{0x0805, 0x09}, {0x1805, 0x29}, {0x0085, 0x29}, {0x0105, 0x29}}},
        // RAM[0x10] = 0x73: the high nibble becomes 0xB.
        RamViewCase{"HighNibbleZeroPage", 0x1010, 0x7B,
                    {{0x1010, 0x0B}, {0x1810, 0xB3}, {0x0090, 0xB3}, {0x0110, 0xB3}}},
        // RAM[0x80] = 0x83.
        RamViewCase{"HighNibbleStackOnly", 0x1080, 0x05,
                    {{0x1080, 0x05}, {0x1880, 0x53}, {0x0180, 0x53}}},
        // RAM[0x37F] = 0x7C.
        RamViewCase{"HighNibbleLastByte", 0x137F, 0x1F, {{0x137F, 0x0F}, {0x1B7F, 0xFC}}}),
    [](const ::testing::TestParamInfo<RamViewCase>& info) { return std::string(info.param.name); });

TEST_F(MemoryMapTest, BytesWithoutMemoryReadBackFF)
{
    // These addresses span unmapped gaps, the bank window and ROM. At each one WriteByte still
    // returns true, yet the stored byte reads back 0xFF.
    for (uint32_t a : {0x003Au, 0x0050u, 0x007Fu, 0x0200u, 0x0300u, 0x07FFu, 0x0B80u, 0x0FFFu,
                       0x1380u, 0x17FFu, 0x1B80u, 0x3FFFu, 0x4000u, 0x7FFFu, 0x8000u, 0x9000u,
                       0xFF80u, 0xFFFCu, 0xFFFFu}) {
        EXPECT_TRUE(chip->WriteByte(a, 0x12));
        EXPECT_EQ(m[a], 0xFF) << std::hex << a;
    }
}

TEST_F(MemoryMapTest, ProgramStoreIntoRomCommitsAsFF)
{
    // Writing m directly skips WriteByte, so CommitWrite alone must turn the ROM byte back to
    // 0xFF.
    m[0x8000] = 0x00; // the executor's raw store, then the run control's commit
    chip->CommitWrite(0x8000);
    EXPECT_EQ(m[0x8000], 0xFF);
}

// kind is the requested access: 1 and 2 act as read and write in these cases, and 8 is an
// instruction fetch. rights is what the exception must carry when the access is refused.
struct AccessCase {
    uint32_t address;
    uint32_t kind;
    bool allowed;
    uint32_t rights; // the exception's rights when refused
};

class CheckAccessCase : public MemoryMapTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(CheckAccessCase, AllowsOrThrowsTheExactFields)
{
    const AccessCase& c = GetParam();
    if (c.allowed) {
        EXPECT_NO_THROW(chip->CheckAccess(c.address, c.kind));
        return;
    }
    // FAIL() returns from the test body, so the catch runs only if CheckAccess threw. An exception
    // of any other type is not caught here and fails the test.
    try {
        chip->CheckAccess(c.address, c.kind);
        FAIL() << "no exception for " << std::hex << c.address;
    } catch (const CpuMemoryAccException& e) {
        EXPECT_EQ(e.rights, c.rights);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.address, c.address);
    }
}

// The same address can be allowed for one kind and refused for another. 0x0001 allows kind 1 but
// refuses kind 8 with rights 7, and 0xFEFF allows kind 1 but refuses kind 2 with rights 9.
// NO_ADDRESS passes for every kind, and 0x10000 is refused.
INSTANTIATE_TEST_SUITE_P(
    MemoryMap, CheckAccessCase,
    ::testing::Values(
        // Refused, with the rights of the entry (0 where no entry holds the address).
        AccessCase{0x0000, 1, false, 0}, AccessCase{0x0026, 2, false, 0},
        AccessCase{0x002F, 1, false, 0}, AccessCase{0x003A, 1, false, 0},
        AccessCase{0x007F, 1, false, 0}, AccessCase{0x0200, 1, false, 0},
        AccessCase{0x0B80, 2, false, 0}, AccessCase{0x1380, 1, false, 0},
        AccessCase{0x1B80, 2, false, 0}, AccessCase{0x3FFF, 1, false, 0},
        AccessCase{0x8000, 2, false, 9}, AccessCase{0xFEFF, 2, false, 9},
        AccessCase{0xFFFC, 8, false, 1}, AccessCase{0xFFFC, 2, false, 1},
        AccessCase{0xFF80, 1, false, 0}, AccessCase{0xFFEF, 8, false, 0},
        AccessCase{0x0001, 8, false, 7}, AccessCase{0x0039, 8, false, 7},
        AccessCase{0x10000, 1, false, 0},
        // Allowed.
        AccessCase{0x0001, 1, true, 0}, AccessCase{0x0025, 2, true, 0},
        AccessCase{0x0030, 2, true, 0}, AccessCase{0x0039, 1, true, 0},
        AccessCase{0x0080, 2, true, 0}, AccessCase{0x01FF, 8, true, 0},
        AccessCase{0x0800, 1, true, 0}, AccessCase{0x137F, 2, true, 0},
        AccessCase{0x1900, 8, true, 0}, AccessCase{0x4000, 8, true, 0},
        AccessCase{0xFEFF, 1, true, 0}, AccessCase{0xFFF0, 1, true, 0},
        AccessCase{NO_ADDRESS, 1, true, 0}, AccessCase{NO_ADDRESS, 2, true, 0},
        AccessCase{NO_ADDRESS, 8, true, 0}));

// PrepareRead applies the same check as CheckAccess for a read. 0xFFFC can be read even though a
// fetch or write there is refused.
TEST_F(MemoryMapTest, PrepareReadChecksTheAccess)
{
    EXPECT_THROW(chip->PrepareRead(0x0000), CpuMemoryAccException);
    EXPECT_THROW(chip->PrepareRead(0x0200), CpuMemoryAccException);
    EXPECT_NO_THROW(chip->PrepareRead(NO_ADDRESS));
    EXPECT_NO_THROW(chip->PrepareRead(0xFFFC));
}

// ---- program image ----------------------------------------------------------------------

class LoadBinFileTest : public MemoryMapTest {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        // The folder name joins the process id and the test name, so concurrent test runs and
        // tests in the same run never share files.
        dir = std::filesystem::temp_directory_path() /
              ("tevrin-chip-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Filling the image with 0xEE makes every byte a load did not touch recognizable.
        std::memset(chip->ProgramImage, 0xEE, PROGRAM_IMAGE_SIZE);
    }
    // remove_all deletes the folder and every file MakeFile wrote into it.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A file of n bytes whose byte i is (i + seed) AND 0xFF; returns its path.
    std::string MakeFile(const char* name, size_t n, uint8_t seed)
    {
        std::filesystem::path p = dir / name;
        std::ofstream f(p, std::ios::binary);
        // The uint8_t cast wraps the value, so byte 0x100 of a seed-0 file is 0x00 again.
        for (size_t i = 0; i < n; ++i) f.put(char(uint8_t(i + seed)));
        return p.string();
    }
};

TEST_F(LoadBinFileTest, RefusesOffsetsBeyondTheImageAndUnreadablePaths)
{
    const std::string file = MakeFile("a.bin", 16, 1);
    m[0x8000] = 0x77;
    // 0x40000 is one past the last image byte (the long-file test fills up to 0x3FFFF), and
    // 0xFFFFFFFF is far beyond it. The missing file and the folder fail while opening or reading.
    EXPECT_FALSE(chip->LoadBinFile(file.c_str(), 0x40000));
    EXPECT_FALSE(chip->LoadBinFile(file.c_str(), 0xFFFFFFFF));
    EXPECT_FALSE(chip->LoadBinFile((dir / "missing.bin").c_str(), 0));
    EXPECT_FALSE(chip->LoadBinFile(dir.c_str(), 0x38000)); // a folder
    EXPECT_EQ(chip->ProgramImage[0x38000], 0xEE);
    // A refused load must leave both the image and the chip memory as they were.
    EXPECT_EQ(m[0x8000], 0x77) << "nothing changes";
}

TEST_F(LoadBinFileTest, LongFileFillsOnlyUpToTheImageEnd)
{
    const std::string file = MakeFile("long.bin", 0x10000, 0);
    ASSERT_TRUE(chip->LoadBinFile(file.c_str(), 0x3C000));
    // The byte just before the offset keeps 0xEE, so writing starts exactly at the offset.
    EXPECT_EQ(chip->ProgramImage[0x3BFFF], 0xEE);
    for (uint32_t i = 0; i < 0x4000; ++i) {
        ASSERT_EQ(chip->ProgramImage[0x3C000 + i], uint8_t(i));
        // Only 0x4000 of the file's 0x10000 bytes fit before the image ends. Image offset 0x3C000
        // + i appears at 0xC000 + i, so the ROM view is the image offset minus 0x30000.
        ASSERT_EQ(m[0xC000 + i], uint8_t(i)) << "the fixed ROM's upper half shows the file";
    }
    EXPECT_EQ(m[0x8000], 0xEE) << "the ROM copy covers banks 14 and 15";
}

TEST_F(LoadBinFileTest, ShortFileFillsItsLengthAtTheOffset)
{
    const std::string file = MakeFile("short.bin", 3, 0x40);
    m[0x4000] = 0x11;
    // A 3-byte file with seed 0x40 writes 0x40, 0x41, 0x42 at 0x38001 to 0x38003. The 0xEE bytes
    // on both sides show nothing more was written.
    ASSERT_TRUE(chip->LoadBinFile(file.c_str(), 0x38001));
    EXPECT_EQ(chip->ProgramImage[0x38000], 0xEE);
    EXPECT_EQ(chip->ProgramImage[0x38001], 0x40);
    EXPECT_EQ(chip->ProgramImage[0x38003], 0x42);
    EXPECT_EQ(chip->ProgramImage[0x38004], 0xEE);
    EXPECT_EQ(m[0x8001], 0x40);
    EXPECT_EQ(m[0x8003], 0x42);
    EXPECT_EQ(m[0x4000], 0x11) << "the bank window waits for the next bank select";
}

TEST_F(LoadBinFileTest, LoadsIntoABankTheBankSelectShows)
{
    const std::string file = MakeFile("bank.bin", 0x4000, 9);
    // The bank holds bytes 9, 10, … wrapping at 0xFF, so its last byte is (0x3FFF + 9) AND 0xFF =
    // 0x08.
    ASSERT_TRUE(chip->LoadBinFile(file.c_str(), 5 * BANK_SIZE));
    EXPECT_EQ(m[0x4000], 0x00) << "not yet selected";
    // 0x25 AND 0x0F = 5, so bank 5, the one just loaded, is copied into the window.
    chip->CopyBank(0x25); // only the low four bits select
    EXPECT_EQ(0, std::memcmp(m + BANK_WINDOW_BASE, chip->ProgramImage + 5 * BANK_SIZE, BANK_SIZE));
    EXPECT_EQ(m[0x4000], 9);
    EXPECT_EQ(m[0x7FFF], uint8_t(0x3FFF + 9));
}

} // namespace
