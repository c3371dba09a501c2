// The image files and where a project loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssembleText.h"
#include "TempFolder.h"
#include "tools/zqasm/ImageFiles.h"

namespace {

// Bank 14 at 4000H lands in the fixed ROM's lower half, so only banks 1 and 13 need files of their
// own. Bank 13's byte at 7FFFH is the last of its 4000H bytes.
const char* const kBanked =
    " BANK 1\n ORG 4000H\n DB 11H\n BANK 13\n ORG 7FFFH\n DB 0DDH\n BANK 14\n ORG 4000H\n DB 0EEH\n";

TEST(ImageFiles, FixedRomAndOneFilePerBankInUse)
{
    const zqasm::Assembly a = AssembleText(kBanked);
    ASSERT_TRUE(a.Ok()) << JoinedErrors(a);
    // Without the whole-image flag, the fixed ROM comes first (image offset 38000H, 8000H bytes),
    // followed by one 4000H-byte file per bank used, at offset n * 4000H: bank 13 gives 34000H.
    const std::vector<zqasm::ImageFile> files = zqasm::PlanImageFiles(a.image, "out/demo.bin", false);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "out/demo.bin");
    EXPECT_EQ(files[0].offset, 0x38000u);
    EXPECT_EQ(files[0].size, 0x8000u);
    EXPECT_EQ(files[1].path, "out/demo-bank1.bin");
    EXPECT_EQ(files[1].offset, 0x4000u);
    EXPECT_EQ(files[2].path, "out/demo-bank13.bin");
    EXPECT_EQ(files[2].offset, 0x34000u);
    EXPECT_EQ(files[2].size, 0x4000u);
}

TEST(ImageFiles, FileNamesWithoutExtension)
{
    EXPECT_EQ(zqasm::BankFileName("rom", 3), "rom-bank3");
    // The dot in the folder name is not taken for an extension.
    EXPECT_EQ(zqasm::BankFileName("a.dir/rom", 3), "a.dir/rom-bank3");
}

TEST(ImageFiles, WrittenBytes)
{
    const zqasm::Assembly a = AssembleText(kBanked);
    ASSERT_TRUE(a.Ok());
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(zqasm::WriteImageFiles(a.image, zqasm::PlanImageFiles(a.image, folder.At("p.bin"), false), error));
    const std::string rom = folder.Read("p.bin");
    ASSERT_EQ(rom.size(), 0x8000u);
    EXPECT_EQ(uint8_t(rom[0]), 0xEE) << "bank 14 at 4000H is CPU 8000H";
    // Bytes that no line placed read as 0xFF.
    EXPECT_EQ(uint8_t(rom[1]), 0xFF);
    const std::string bank13 = folder.Read("p-bank13.bin");
    ASSERT_EQ(bank13.size(), 0x4000u);
    EXPECT_EQ(uint8_t(bank13[0x3FFF]), 0xDD);

    // With the flag set, the whole 40000H-byte image goes into one file, whose last 8000H bytes
    // equal the fixed ROM file.
    ASSERT_TRUE(zqasm::WriteImageFiles(a.image, zqasm::PlanImageFiles(a.image, folder.At("w.bin"), true), error));
    const std::string whole = folder.Read("w.bin");
    ASSERT_EQ(whole.size(), 0x40000u);
    EXPECT_EQ(uint8_t(whole[0x4000]), 0x11);
    EXPECT_EQ(whole.substr(0x38000), rom);

    // A path inside a missing folder fails, and the error names that path.
    EXPECT_FALSE(zqasm::WriteImageFiles(a.image, {{folder.At("no/such/x.bin"), 0, 1}}, error));
    EXPECT_EQ(error, "cannot write '" + folder.At("no/such/x.bin") + "'");
}

} // namespace
