// The controller's registers: control bits, the address and column pointers, the bank and
// start-line registers, reads of write-only registers, the register base, and reset.
#include <gtest/gtest.h>

#include "plugins/display/model/QvController.h"
#include "plugins/display/tests/QvTestEnvironment.h"

namespace {

struct ControlCase {
    uint8_t value;
    uint32_t page, mode, columns, rows;
    bool displayOn;
};

class ControlRegister : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlRegister, SetsPageModeGeometryAndDisplay)
{
    const ControlCase c = GetParam();
    QvController& qv = FreshController();
    qv.Write(0x30, c.value);
    EXPECT_EQ(qv.Page(), c.page);
    EXPECT_EQ(qv.Mode(), c.mode);
    EXPECT_EQ(qv.Columns(), c.columns);
    EXPECT_EQ(qv.Rows(), c.rows);
    EXPECT_EQ(qv.DisplayOn(), c.displayOn);
}

// Read off this table: bits 0-1 give the page, bits 4-6 the mode, bit 2 selects 80 x 16 over 64 x
// 32, and bit 7 turns the display on. For example, 0xB4 is 1011 0100, which means on, mode 3, 80 x
// 16, page 0. Bit 3, set in 0x7E, changes none of the values checked.
INSTANTIATE_TEST_SUITE_P(Values, ControlRegister,
                         ::testing::Values(ControlCase{0x90, 0, 1, 64, 32, true},
                                           ControlCase{0xB4, 0, 3, 80, 16, true},
                                           ControlCase{0x03, 3, 0, 64, 32, false},
                                           ControlCase{0x7E, 2, 7, 80, 16, false},
                                           ControlCase{0xA1, 1, 2, 64, 32, true}));

// The sequence traces true, true, false, false: writing mode 5 (0x50) sets the handshake, mode 1
// keeps it, mode 4 (0x40) clears it, and mode 2 keeps it cleared.
TEST(ControlRegister, Modes4And5SetTheHandshakeAndOtherModesKeepIt)
{
    QvController& qv = FreshController();
    qv.Write(0x30, 0x50);
    EXPECT_TRUE(qv.Handshake());
    qv.Write(0x30, 0x10);
    EXPECT_TRUE(qv.Handshake());
    qv.Write(0x30, 0x40);
    EXPECT_FALSE(qv.Handshake());
    qv.Write(0x30, 0x20);
    EXPECT_FALSE(qv.Handshake());
}

// The 22-bit address is built from three registers: 0x31 supplies bits 16-21 through a six-bit
// mask, 0x32 bits 8-15 and 0x33 bits 0-7, and each write replaces only its own field.
TEST(AddressRegisters, EachSetsItsBitsAndKeepsTheOthers)
{
    QvController& qv = FreshController();
    qv.Write(0x31, 0xFF); // only bits 0-5 count
    EXPECT_EQ(qv.Address(), 0x3F0000u);
    qv.Write(0x32, 0x12);
    EXPECT_EQ(qv.Address(), 0x3F1200u);
    qv.Write(0x33, 0x34);
    EXPECT_EQ(qv.Address(), 0x3F1234u);
    qv.Write(0x31, 0x01);
    EXPECT_EQ(qv.Address(), 0x011234u);
    qv.Write(0x33, 0xFF);
    EXPECT_EQ(qv.Address(), 0x0112FFu);
}

// The column keeps seven bits, the bank one and the start line five, so 0xFC gives 0xFC & 0x1F =
// 0x1C = 28.
TEST(ColumnBankAndStartLine, KeepTheirLowBits)
{
    QvController& qv = FreshController();
    qv.Write(0x35, 0xFF);
    EXPECT_EQ(qv.Column(), 0x7Fu);
    qv.Write(0x37, 0xFF);
    EXPECT_EQ(qv.CurrentBank(), 1u);
    qv.Write(0x37, 0xFE);
    EXPECT_EQ(qv.CurrentBank(), 0u);
    qv.Write(0x39, 0xFC);
    EXPECT_EQ(qv.StartLine(), 28u);
}

// After a pointer register: mode 4 clears the handshake, mode 5 sets it.
struct HandshakeCase {
    uint32_t address;
    uint8_t control;
    bool before, after;
};

class HandshakeRule : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeRule, FollowsAPointerWrite)
{
    const HandshakeCase c = GetParam();
    QvController& qv = FreshController();
    qv.Write(0x30, c.control);
    // Read (mode 4) or write (mode 5) turns the handshake over first.
    if ((c.control & 0x70) == 0x40) (void)qv.Read(0x34);
    if ((c.control & 0x70) == 0x50) qv.Write(0x34, 0);
    // The rule is checked only from the known starting value c.before, which the setup above must
    // reach.
    ASSERT_EQ(qv.Handshake(), c.before);
    qv.Write(c.address, 0);
    EXPECT_EQ(qv.Handshake(), c.after);
}

// The column register 0x35 follows the same rule as the three address registers; the bank and
// start-line registers do not.
INSTANTIATE_TEST_SUITE_P(Registers, HandshakeRule,
                         ::testing::Values(HandshakeCase{0x31, 0x40, true, false},
                                           HandshakeCase{0x32, 0x40, true, false},
                                           HandshakeCase{0x33, 0x40, true, false},
                                           HandshakeCase{0x35, 0x40, true, false},
                                           HandshakeCase{0x31, 0x50, false, true},
                                           HandshakeCase{0x32, 0x50, false, true},
                                           HandshakeCase{0x33, 0x50, false, true},
                                           HandshakeCase{0x35, 0x50, false, true},
                                           // Other registers leave it alone.
                                           HandshakeCase{0x37, 0x40, true, true},
                                           HandshakeCase{0x39, 0x50, false, false}));

TEST(Reads, RegistersOtherThanDataAndLineGive0xFF)
{
    QvController& qv = FreshController();
    // Mode 1 (0x90) reads in place, and zeroing the line buffer and bank 0 cell 0 makes the 0x00
    // results prove that 0x34 and 0x36 return stored data. 0x2F and 0x3A sit just outside the ten
    // registers that start at base 0x30.
    qv.Write(0x30, 0x90);
    qv.LineBuffer().fill(0x00);
    qv.Bank(0)[0] = 0x00;
    for (uint32_t address : {0x30u, 0x31u, 0x32u, 0x33u, 0x35u, 0x37u, 0x38u, 0x39u, 0x3Au, 0x2Fu, 0x00u})
        EXPECT_EQ(qv.Read(address), 0xFF) << std::hex << address;
    EXPECT_EQ(qv.Read(0x34), 0x00);
    EXPECT_EQ(qv.Read(0x36), 0x00);
}

TEST(RegisterBase, MovesEveryRegister)
{
    QvController& qv = FreshController();
    // After SetRegBase(0x40) each register sits at base plus its offset, so 0x45 is the column
    // register and 0x30 is no register at all.
    qv.SetRegBase(0x40);
    qv.Write(0x30, 0x94); // no longer the control register
    EXPECT_FALSE(qv.DisplayOn());
    qv.Write(0x40, 0x94);
    EXPECT_TRUE(qv.DisplayOn());
    EXPECT_EQ(qv.Columns(), 80u);
    qv.Write(0x45, 0x09);
    EXPECT_EQ(qv.Column(), 9u);
}

TEST(Reset, RestoresPointersAndGeometryButKeepsBanksBaseAndDisplay)
{
    QvController& qv = FreshController();
    qv.SetRegBase(0x50);
    // 0xD6 is 1101 0110, which means on, mode 5, 80 x 16, page 2.
    qv.Write(0x50, 0xD6); // on, mode 5 (handshake), 80 x 16, page 2
    qv.Write(0x51, 0x3F);
    qv.Write(0x55, 0x22);
    qv.Write(0x57, 1);
    qv.Write(0x59, 7);
    qv.Bank(1)[0x3F0000] = 0x5A;
    // Reset returns the pointers, page, start line, mode and geometry to their start values. It
    // leaves the base, the bank selection, the handshake, the display flag and the bank contents
    // as they were.
    qv.Reset();
    EXPECT_EQ(qv.Address(), 0u);
    EXPECT_EQ(qv.Column(), 0u);
    EXPECT_EQ(qv.Page(), 0u);
    EXPECT_EQ(qv.StartLine(), 0u);
    EXPECT_EQ(qv.Mode(), 1u);
    EXPECT_EQ(qv.Columns(), 64u);
    EXPECT_EQ(qv.Rows(), 32u);
    EXPECT_EQ(qv.RegBase(), 0x50u);
    EXPECT_EQ(qv.CurrentBank(), 1u);
    EXPECT_TRUE(qv.Handshake());
    EXPECT_TRUE(qv.DisplayOn());
    EXPECT_EQ(qv.Bank(1)[0x3F0000], 0x5A);
}

TEST(Reset, FillsTheLineBufferWithNoise)
{
    QvController& qv = FreshController();
    // The buffer is zeroed first, so any non-zero cell afterwards shows that Reset wrote it.
    qv.LineBuffer().fill(0);
    qv.Reset();
    int nonZero = 0;
    for (uint8_t cell : qv.LineBuffer()) nonZero += cell != 0;
    EXPECT_GT(nonZero, 0);
}

TEST(NewController, StartsAtBase30Mode1Bank0AndOff)
{
    // This is a plain QvController rather than FreshController, so these are the constructor's
    // values; unlike after Reset, the display is off.
    QvController qv;
    EXPECT_EQ(qv.RegBase(), 0x30u);
    EXPECT_EQ(qv.Mode(), 1u);
    EXPECT_EQ(qv.CurrentBank(), 0u);
    EXPECT_FALSE(qv.DisplayOn());
    EXPECT_FALSE(qv.Handshake());
    EXPECT_EQ(qv.Bank(0)[QvController::BANK_SIZE - 1], 0);
    EXPECT_EQ(qv.Bank(1)[0], 0);
}

} // namespace
