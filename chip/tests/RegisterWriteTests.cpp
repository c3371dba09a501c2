// Write effects of the registers without a concept file of their own: read-as-one
// registers, the watchdog register, the bank select and the display controller window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;

namespace {

using RegisterWriteTest = ChipFixture;

// A register case pairs the byte written with the byte read back. They differ where the register
// forces bits to one.
struct PlainCase {
    uint32_t reg;
    uint8_t written, reads;
};

class PlainRegister : public ChipFixture, public ::testing::WithParamInterface<PlainCase> {};

// Each listed register must hold the written byte with its forced bits and reach no device, so the
// call log stays empty.
TEST_P(PlainRegister, ReadsBackWithItsOnesAndTellsNoDevice)
{
    Write(GetParam().reg, GetParam().written);
    EXPECT_EQ(m[GetParam().reg], GetParam().reads);
    EXPECT_THAT(Calls(), ElementsAre());
}

// IER and ISR OR in 0x88, so 0x77 reads 0xFF and 0x02 reads 0x8A. PATYP, PAWK, 0x26 and 0x2F keep
// the byte, and the rest read all ones.
INSTANTIATE_TEST_SUITE_P(
    Registers, PlainRegister,
    ::testing::Values(PlainCase{REG_TEST, 0x00, 0xFF}, PlainCase{REG_PADF1, 0x12, 0xFF},
                      PlainCase{REG_TMR3L, 0x00, 0xFF}, PlainCase{REG_TMR3H, 0x00, 0xFF},
                      PlainCase{0x22, 0x00, 0xFF}, PlainCase{0x24, 0x5A, 0xFF},
                      PlainCase{REG_IER, 0x00, 0x88}, PlainCase{REG_IER, 0x77, 0xFF},
                      PlainCase{REG_ISR, 0x02, 0x8A}, PlainCase{REG_PATYP, 0x00, 0x00},
                      PlainCase{REG_PAWK, 0xA5, 0xA5}, PlainCase{0x26, 0x12, 0x12},
                      PlainCase{0x2F, 0x34, 0x34}));

// WDT reads with 0xC0 ORed in, so 0x01 reads 0xC1. Writing bit 3 sets StickyWatchdog, and both
// stay until ResetRegisters.
TEST_F(RegisterWriteTest, WatchdogBit3IsStickyUntilReset)
{
    Write(REG_WDT, 0x01);
    EXPECT_EQ(m[REG_WDT], 0xC1);
    EXPECT_FALSE(chip->Per.StickyWatchdog);
    Write(REG_WDT, 0x09);
    EXPECT_TRUE(chip->Per.StickyWatchdog);
    Write(REG_WDT, 0x01);
    EXPECT_EQ(m[REG_WDT], 0xC9) << "bit 3 stays set";
    chip->ResetRegisters();
    EXPECT_FALSE(chip->Per.StickyWatchdog);
    EXPECT_EQ(m[REG_WDT], 0xC1);
}

TEST_F(RegisterWriteTest, WatchdogWriteWithBit2ClearClearsCountAndTimeOutFlag)
{
    chip->Per.WatchdogCount = 2;
    // With bit 2 set, both WatchdogCount and bit 4 survive, so 0x14 reads 0xD4 once the 0xC0 bits
    // are added.
    Write(REG_WDT, 0x14); // bit 2 set: keeps both
    EXPECT_EQ(chip->Per.WatchdogCount, 2u);
    EXPECT_EQ(m[REG_WDT], 0xD4);
    // With bit 2 clear, WatchdogCount goes to zero and bit 4, the time-out flag, is cleared too,
    // so 0x10 reads as only 0xC0.
    Write(REG_WDT, 0x10);
    EXPECT_EQ(chip->Per.WatchdogCount, 0u);
    EXPECT_EQ(m[REG_WDT], 0xC0);
}

TEST_F(RegisterWriteTest, BankSelectCopiesTheImageBankIntoTheWindow)
{
    // Bank n of the image is filled with 0x10 + n, so each window byte shows which bank it was
    // copied from.
    for (uint32_t bank = 0; bank < 16; ++bank)
        std::memset(chip->ProgramImage + bank * BANK_SIZE, int(0x10 + bank), BANK_SIZE);
    chip->ProgramImage[5 * BANK_SIZE + 0x1234] = 0x99;
    // Bank 5 is copied to the window, so image offset 5 × BANK_SIZE + 0x1234 lands at 0x4000 +
    // 0x1234 = 0x5234. The register reads 0xF5.
    Write(REG_BANK, 0x05);
    EXPECT_EQ(m[REG_BANK], 0xF5);
    EXPECT_EQ(0, std::memcmp(m + BANK_WINDOW_BASE, chip->ProgramImage + 5 * BANK_SIZE, BANK_SIZE));
    EXPECT_EQ(m[0x5234], 0x99);
    // 0x3F selects bank 15, which is filled with 0x1F, so only the low four bits pick the bank.
    // The register itself reads 0xFF.
    Write(REG_BANK, 0x3F);
    EXPECT_EQ(m[REG_BANK], 0xFF);
    EXPECT_EQ(m[0x4000], 0x1F);
    EXPECT_EQ(m[0x7FFF], 0x1F);
    // Only 0x4000 to 0x7FFF is replaced, so the fixed ROM keeps the zero it started with.
    EXPECT_EQ(m[0x8000], 0x00) << "the fixed ROM is not touched";
}

TEST_F(RegisterWriteTest, DisplayControllerWindowForwardsEveryWrite)
{
    // Each address from 0x30 to 0x39 is written with itself + 0x40. Each write must produce one
    // Display.Write of (address, 1, byte), in address order.
    for (uint32_t a = 0x30; a <= 0x39; ++a) Write(a, uint8_t(a + 0x40));
    std::vector<std::string> expected;
    for (long long a = 0x30; a <= 0x39; ++a) expected.push_back(Call("Display.Write", {a, 1, a + 0x40}));
    EXPECT_THAT(Calls(), ::testing::ElementsAreArray(expected));
    EXPECT_EQ(m[0x35], 0x75) << "the byte stays as written";
}

TEST_F(RegisterWriteTest, DisplayControllerStatusReadsFetchTheDeviceByte)
{
    // PrepareRead of 0x34 or 0x36 asks the display for one byte and stores the answer. 0x35 asks
    // for nothing, so only two Read calls are logged.
    devices.display.readAnswer = 0x5C;
    chip->PrepareRead(0x34);
    EXPECT_EQ(m[0x34], 0x5C);
    devices.display.readAnswer = 0xC5;
    chip->PrepareRead(0x36);
    EXPECT_EQ(m[0x36], 0xC5);
    chip->PrepareRead(0x35);
    EXPECT_THAT(Calls(), ElementsAre("Display.Read(52,1)", "Display.Read(54,1)"));
}

TEST_F(RegisterWriteTest, DisplayControllerReadThatGivesNoByteLeavesTheRegister)
{
    m[0x34] = 0x21;
    devices.display.readAnswer = 0x99;
    // A read that returns SIMIO_E_NOTIMPL leaves the old 0x21, not the 0x99 the stub would answer.
    devices.display.readStatus = SIMIO_E_NOTIMPL;
    chip->PrepareRead(0x34);
    EXPECT_EQ(m[0x34], 0x21);
}

TEST_F(RegisterWriteTest, AddressesBeyondTheRegisterWindowHaveNoRegisterEffect)
{
    m[0x3A] = 0x12;
    // 0x3A and 0xFFFF both lie past the register window. WriteRegister changes nothing there and
    // calls no device.
    chip->WriteRegister(0x3A);
    chip->WriteRegister(0xFFFF);
    EXPECT_EQ(m[0x3A], 0x12);
    EXPECT_THAT(Calls(), ElementsAre());
}

TEST_F(RegisterWriteTest, HaltWriteSetsHalted)
{
    // A write to HALT keeps the byte as written and sets Halted, whatever the value.
    Write(REG_HALT, 0x5A);
    EXPECT_TRUE(chip->Per.Halted);
    EXPECT_EQ(m[REG_HALT], 0x5A);
}

} // namespace
