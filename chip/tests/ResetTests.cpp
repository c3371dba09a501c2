// The register reset and the power-on reset: every register's value afterwards, the
// derived state, and what the devices hear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "chip/tests/ChipFixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// The two expected values differ only in bits that have no reset value and so keep the old
// contents. For example, 0x18 gives 0xC0 from 0x00 and 0xCF from 0xFF.
struct ResetValue {
    uint32_t reg;
    uint8_t from00; // after ResetRegisters with every register 0x00 before
    uint8_t fromFF; // ... with every register 0xFF before
};

// Bits without a reset value keep what the register held (TMR0L, TMRCLK bits 3-0, ...).
// TMR0H and TMR2 show the timer high latches, set to 0xFF by the test.
constexpr ResetValue RESET_VALUES[REGISTER_COUNT] = {
    {0x00, 0xFF, 0xFF}, {0x01, 0xFF, 0xFF}, {0x02, 0x00, 0x00}, {0x03, 0xFF, 0xFF},
    {0x04, 0xFF, 0xFF}, {0x05, 0xF3, 0xF3}, {0x06, 0xEC, 0xEC}, {0x07, 0xFF, 0xFF},
    {0x08, 0xFF, 0xFF}, {0x09, 0x0C, 0x0C}, {0x0A, 0xFF, 0xFF}, {0x0B, 0xFF, 0xFF},
    {0x0C, 0x78, 0x78}, {0x0D, 0xFF, 0xFF}, {0x0E, 0x88, 0x88}, {0x0F, 0x88, 0x88},
    {0x10, 0x00, 0xFF}, {0x11, 0xFF, 0xFF}, {0x12, 0x00, 0xFF}, {0x13, 0xFF, 0xFF},
    {0x14, 0xFF, 0xFF}, {0x15, 0xFF, 0xFF}, {0x16, 0x6C, 0x6C}, {0x17, 0xF0, 0xFF},
    {0x18, 0xC0, 0xCF}, {0x19, 0xF8, 0xFF}, {0x1A, 0xF0, 0xFF}, {0x1B, 0xE0, 0xFF},
    {0x1C, 0xC1, 0xC1}, {0x1D, 0x75, 0x75}, {0x1E, 0x00, 0xFF}, {0x1F, 0x00, 0xFF},
    {0x20, 0x01, 0xFF}, {0x21, 0xF0, 0xFF}, {0x22, 0xFF, 0xFF}, {0x23, 0xFD, 0xFD},
    {0x24, 0xFF, 0xFF}, {0x25, 0x00, 0xFF},
};

class ResetTest : public ChipFixture {
protected:
    // Both latches are set because the table's TMR0H and TMR2 values come from them, not from the
    // fill.
    void ResetFrom(uint8_t fill)
    {
        for (uint32_t r = 0; r < REGISTER_COUNT; ++r) m[r] = fill;
        chip->Per.Timer0.HighLatch = chip->Per.Timer1.HighLatch = 0xFF;
        chip->ResetRegisters();
    }
};

TEST_F(ResetTest, EveryRegisterTakesItsResetValue)
{
    // Bits kept from the fill read 0 in the first pass and 1 in the second. For example, 0x17
    // gives 0xF0 and then 0xFF.
    ResetFrom(0x00);
    for (const ResetValue& r : RESET_VALUES)
        EXPECT_EQ(m[r.reg], r.from00) << "register " << std::hex << r.reg;
    ResetFrom(0xFF);
    for (const ResetValue& r : RESET_VALUES)
        EXPECT_EQ(m[r.reg], r.fromFF) << "register " << std::hex << r.reg;
}

TEST_F(ResetTest, ApplyResetRuleAloneRunsNoWriteLogic)
{
    // ApplyResetRule only merges the reset bits into the byte: TMRCLK 0x0A becomes 0xFA, and the
    // bank select takes 0xFD without copying a bank. No device hears of either.
    m[REG_TMRCLK] = 0x0A;
    m[REG_LCD_FRAME] = 0x03;
    m[REG_BANK] = 0x00;
    chip->ApplyResetRule(REG_TMRCLK);
    chip->ApplyResetRule(REG_LCD_FRAME);
    chip->ApplyResetRule(REG_BANK);
    EXPECT_EQ(m[REG_TMRCLK], 0xFA);
    EXPECT_EQ(m[REG_LCD_FRAME], 0xF3);
    EXPECT_EQ(m[REG_BANK], 0xFD);
    EXPECT_THAT(Calls(), ElementsAre());
}

TEST_F(ResetTest, DerivedStateFollowsTheResetRegisters)
{
    PeripheralState& p = chip->Per;
    ResetFrom(0x00);
    // The derived state is spoiled on purpose, so that only this second ResetRegisters can restore
    // it.
    p.XtalHz = 1;
    p.StickyWatchdog = true;
    p.BasePhase = p.LcdPhase = p.Timer0.Phase = p.Timer1.Phase = 5;
    p.WatchdogCount = 3;
    p.PaPins = p.PcPins = p.PdPins = 0x00;
    // TMR0L is set to 0x40 before the reset, so Timer0's reload is built from its kept bits.
    m[REG_TMR0L] = 0x40;
    chip->ResetRegisters();

    EXPECT_EQ(p.XtalHz, 32768u);
    EXPECT_FALSE(p.StickyWatchdog);
    EXPECT_EQ(p.WatchdogCount, 0u);
    EXPECT_EQ(p.BasePhase + p.LcdPhase + p.Timer0.Phase + p.Timer1.Phase, 0u);
    EXPECT_FALSE(p.Halted) << "the HALT write of the reset pass does not stay";
    EXPECT_EQ(p.ClockStatus, CLOCK_STATUS_RC);
    EXPECT_TRUE(p.CpuClockOn);
    EXPECT_EQ(p.FCpu, 1000000u);
    EXPECT_EQ(p.AudioMode, 10u);
    // 0x40 × 4 = 0x100, and the latch, 0xFF from ResetFrom, adds 3, giving 0x103. Count starts at
    // that reload.
    EXPECT_EQ(p.Timer0.Reload, 0x103u) << "0x40 x 4 + high latch bits 1-0";
    EXPECT_EQ(p.Timer0.Count, 0x103u);
    // Every port latch and pin value must read 0xFF, even though the pins were zeroed above.
    for (uint8_t PeripheralState::*port : {&PeripheralState::PaLatch, &PeripheralState::PaPins,
                                           &PeripheralState::PcLatch, &PeripheralState::PcPins,
                                           &PeripheralState::PdLatch, &PeripheralState::PdPins})
        EXPECT_EQ(p.*port, 0xFF) << "released pins read high through the latch pull-ups";
}

TEST_F(ResetTest, ResetSelectsBank13AndEndsWithTheSoundResetLevel)
{
    // Bank n is filled with n, so the window's bytes name the selected bank.
    for (uint32_t bank = 0; bank < 16; ++bank)
        std::memset(chip->ProgramImage + bank * BANK_SIZE, int(bank), BANK_SIZE);
    m[REG_LCD_ADDR] = 0x00;
    chip->ResetRegisters();
    // The reset selects bank 13, which reads 0xFD once the 0xF0 bits are added, and copies that
    // bank into the window.
    EXPECT_EQ(m[REG_BANK], 0xFD);
    EXPECT_EQ(m[0x4000], 13);
    EXPECT_EQ(m[0x7FFF], 13);
    // The sound reset level is sent once, and only after every register write of the pass.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "Sound.ResetLevel(15)");
    EXPECT_EQ(devices.log.Of("Sound.ResetLevel").size(), 1u);
    EXPECT_EQ(Calls().front(), "Key.PortWritten(1,1,8)") << "registers are written in address order";
    EXPECT_THAT(Calls(), Contains("Lcd.SetStartAddress(6144,1)"));
}

TEST_F(ResetTest, PowerOnResetFillsEveryRamViewAlikeAndKeepsDefinedBits)
{
    // A fixed seed keeps the random fill the same from run to run.
    chip->Random.seed(12345);
    chip->PowerOnReset();
    // Each RAM byte must be mirrored: its nibbles in the two nibble views, and the whole byte in
    // the first 0x100 of the stack page and the first 0x80 of the zero page.
    for (uint32_t i = 0; i < RAM_SIZE; ++i) {
        const uint8_t v = m[RAM_BASE + i];
        ASSERT_EQ(m[LOW_NIBBLE_BASE + i], v & 0x0F);
        ASSERT_EQ(m[HIGH_NIBBLE_BASE + i], v >> 4);
        if (i < 0x100) {
            ASSERT_EQ(m[STACK_PAGE_BASE + i], v);
        }
        if (i < 0x80) {
            ASSERT_EQ(m[ZERO_PAGE_BASE + i], v);
        }
    }
    // Only defined bits are checked: bits with a reset value must take it, read-as-one bits must
    // read one, and the rest are random.
    for (uint32_t r = 0; r < REGISTER_COUNT; ++r) {
        if (r == REG_TMR0H || r == REG_TMR2) continue; // the high latches' bits
        const uint8_t defined = g_resetMask[r] | g_readAsOne[r];
        EXPECT_EQ(m[r] & defined, (g_resetValue[r] & g_resetMask[r]) | g_readAsOne[r])
            << "register " << std::hex << r;
    }
}

TEST_F(ResetTest, PowerOnResetRandomisesTheUndefinedBits)
{
    // A second chip with another seed must differ somewhere in RAM and in at least one of five
    // registers with undefined bits. Requiring only one register means a chance match in another
    // register does not fail the test.
    auto other = std::make_unique<Chip>();
    chip->Random.seed(1);
    other->Random.seed(2);
    chip->PowerOnReset();
    other->PowerOnReset();
    EXPECT_NE(0, std::memcmp(m + RAM_BASE, other->ChipMemory + RAM_BASE, RAM_SIZE));
    int differing = 0;
    for (uint32_t r : {0x10u, 0x12u, 0x1Eu, 0x1Fu, 0x25u})
        differing += m[r] != other->ChipMemory[r];
    EXPECT_GT(differing, 0);
}

} // namespace
