// Data accesses through register 4 in each of the eight modes, with the auto-increment,
// the doubling and the read/write turn of modes 4 and 5.
#include <gtest/gtest.h>

#include "plugins/display/tests/AccessScript.h"
#include "plugins/display/tests/QvTestEnvironment.h"
#include "tests/DeviceStateChecks.h"

namespace {

class DataAccess : public ::testing::TestWithParam<AccessCase> {};

TEST_P(DataAccess, FollowsTheMode)
{
    const AccessCase& c = GetParam();
    QvController& qv = FreshController();
    // The 0xEE mark placed in bank 0 at the start address must survive every script, which shows
    // that no access strays out of bank 1.
    qv.Write(0x37, 1); // bank 1, so bank 0 must stay untouched
    // Cells named in after are zeroed before the before cells are set, so an expected 0x00 shows
    // that no write landed there.
    for (const auto& cell : c.after) qv.Bank(1)[cell.first] = 0;
    for (const auto& [address, value] : c.before) qv.Bank(1)[address] = value;
    qv.Write(0x30, c.control);
    // The start address goes in high byte first across the three address registers, and the ASSERT
    // confirms the pointer before the script runs.
    qv.Write(0x31, uint8_t(c.start >> 16));
    qv.Write(0x32, uint8_t(c.start >> 8));
    qv.Write(0x33, uint8_t(c.start));
    ASSERT_EQ(qv.Address(), c.start);
    qv.Bank(0)[c.start] = 0xEE;
    CheckSteps(qv, 0x34, c, &QvController::Address);
    for (const auto& [address, value] : c.after) EXPECT_EQ(qv.Bank(1)[address], value) << std::hex << address;
    EXPECT_EQ(qv.Bank(0)[c.start], 0xEE);
}

// Modes 0 and 1 keep the address; 2 and 3 add one, wrapping 0x3FFFFF to 0; 6 and 7 clear bit 21
// and then double, so 0x300000 becomes 0x100000 and then 0x200000. Even modes write and odd modes
// read, and the other access reads 0xFF or is ignored. Mode 4 takes a read, which sets the
// handshake, then a write, which stores, clears it and advances. Mode 5 runs the other way, and
// there the read advances.
INSTANTIATE_TEST_SUITE_P(
    Modes, DataAccess,
    ::testing::Values(
        AccessCase{"Mode0WritesInPlace", 0x00, 0x1234, {{0x1234, 0x55}},
                   {{'W', 0x11, 0x1234, false}, {'R', 0xFF, 0x1234, false}, {'W', 0x22, 0x1234, false}},
                   {{0x1234, 0x22}, {0x1235, 0x00}}},
        AccessCase{"Mode1ReadsInPlace", 0x10, 0x1234, {{0x1234, 0x55}},
                   {{'R', 0x55, 0x1234, false}, {'R', 0x55, 0x1234, false}, {'W', 0x11, 0x1234, false}},
                   {{0x1234, 0x55}}},
        AccessCase{"Mode2WritesAndWrapsAtTheBankEnd", 0x20, 0x3FFFFE, {},
                   {{'W', 1, 0x3FFFFF, false}, {'W', 2, 0x000000, false}, {'W', 3, 0x000001, false},
                    {'R', 0xFF, 0x000001, false}},
                   {{0x3FFFFE, 1}, {0x3FFFFF, 2}, {0x000000, 3}}},
        AccessCase{"Mode3ReadsAndWraps", 0x30, 0x3FFFFF, {{0x3FFFFF, 0xA1}, {0x000000, 0xA2}},
                   {{'R', 0xA1, 0x000000, false}, {'R', 0xA2, 0x000001, false}, {'W', 0x77, 0x000001, false}},
                   {{0x000001, 0x00}}},
        AccessCase{"Mode4ReadThenWrite", 0x40, 0x100, {{0x100, 0x31}, {0x101, 0x32}},
                   {{'W', 0x99, 0x100, false},  // out of turn: ignored
                    {'R', 0x31, 0x100, true},
                    {'R', 0xFF, 0x100, true},   // a second read in a row
                    {'W', 0x41, 0x101, false},
                    {'R', 0x32, 0x101, true}},
                   {{0x100, 0x41}, {0x101, 0x32}}},
        AccessCase{"Mode5WriteThenRead", 0x50, 0x200, {{0x201, 0x62}},
                   {{'R', 0xFF, 0x200, true},   // out of turn
                    {'W', 0x51, 0x200, false},
                    {'W', 0x99, 0x200, false},  // a second write in a row: ignored
                    {'R', 0x51, 0x201, true},
                    {'W', 0x52, 0x201, false}},
                   {{0x200, 0x51}, {0x201, 0x52}}},
        AccessCase{"Mode6WritesAndDoubles", 0x60, 3, {},
                   {{'W', 0x0A, 6, false}, {'W', 0x0B, 12, false}, {'R', 0xFF, 12, false}},
                   {{3, 0x0A}, {6, 0x0B}, {12, 0x00}}},
        AccessCase{"Mode6DropsBit21BeforeDoubling", 0x60, 0x300000, {},
                   {{'W', 0x0C, 0x200000, false}}, {{0x300000, 0x0C}}},
        AccessCase{"Mode7ReadsAndDoubles", 0x70, 3, {{3, 0x13}, {6, 0x16}},
                   {{'R', 0x13, 6, false}, {'R', 0x16, 12, false}, {'W', 0x99, 12, false}},
                   {{12, 0x00}}},
        AccessCase{"Mode7DropsBit21BeforeDoubling", 0x70, 0x300000, {{0x300000, 0x30}},
                   {{'R', 0x30, 0x200000, false}}, {}}),
    CaseName);

TEST(DataAccess, BankRegisterChoosesTheBank)
{
    QvController& qv = FreshController();
    qv.Bank(0)[0x10] = 0xB0;
    qv.Bank(1)[0x10] = 0xB1;
    // Only the low address byte is written, so both reads use address 0x10 in whichever bank 0x37
    // selects.
    qv.Write(0x33, 0x10);
    EXPECT_EQ(qv.Read(0x34), 0xB0);
    qv.Write(0x37, 1);
    EXPECT_EQ(qv.Read(0x34), 0xB1);
}

} // namespace

TEST(ControllerState, RegistersLineBufferAndBanksComeBackWhole)
{
    QvController qv;
    qv.Write(0x30, 0xA1); // display on, mode 2, page 1
    qv.Write(0x37, 1);
    qv.Write(0x31, 0x12);
    qv.Write(0x32, 0x34);
    qv.Write(0x33, 0x56);
    // In mode 2 these store 1, 2, 3 at 0x123456-0x123458 in bank 1 and leave the address at
    // 0x123459.
    for (uint8_t b : {1, 2, 3}) qv.Write(0x34, b); // into bank 1 from 123456H on
    qv.Bank(0)[0x3FFFFF] = 0x77;
    qv.Write(0x35, 9);
    qv.Write(0x36, 0xC3);
    qv.Write(0x39, 5);
    const std::vector<uint8_t> state = SavedState(qv);
    // Only the two pages that hold something are written, not 8 MiB.
    EXPECT_LT(state.size(), 3u * QvController::STATE_PAGE_SIZE);

    QvController other;
    // Restoring must clear pages absent from the state, not just overwrite the saved ones; the
    // checks on 0x123458 and 0x200000 cover both.
    other.Bank(1)[0x200000] = 0x99; // a page the saved controller never wrote
    ByteReader in(state.data(), state.size());
    ASSERT_TRUE(other.RestoreState(in));
    // Saving the restored controller must give the same bytes, a round trip over every saved
    // field.
    EXPECT_EQ(SavedState(other), state);
    EXPECT_EQ(other.Bank(1)[0x123458], 3);
    EXPECT_EQ(other.Bank(1)[0x200000], 0);
    EXPECT_EQ(other.Bank(0)[0x3FFFFF], 0x77);
    EXPECT_EQ(other.Address(), qv.Address());
    EXPECT_EQ(other.Frame().lineBuffer, qv.Frame().lineBuffer);
    // The same noise after a reset: the generator came back too.
    qv.Reset();
    other.Reset();
    EXPECT_EQ(other.Frame().lineBuffer, qv.Frame().lineBuffer);
}

TEST(ControllerState, AStateThatDoesNotFitChangesNothing)
{
    QvController qv;
    qv.Write(0x30, 0xA1);
    const std::vector<uint8_t> state = SavedState(qv);
    std::vector<std::vector<uint8_t>> refused = CutAndLengthened(state);
    // The first bank's page count says one page, whose index is beyond the bank.
    std::vector<uint8_t> wrongPage(state.begin(), state.end() - 8);
    // The eight dropped bytes are replaced by a count of 1 and an index of 0xFFFFFFFF, both
    // little-endian, then a full page of 0x11 and a zero count. The lengths therefore fit, and
    // only the index is out of range.
    for (uint8_t b : {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) wrongPage.push_back(b);
    wrongPage.insert(wrongPage.end(), QvController::STATE_PAGE_SIZE, 0x11);
    for (uint8_t b : {0, 0, 0, 0}) wrongPage.push_back(b);
    refused.push_back(wrongPage);
    QvController other;
    ExpectEachRefused(other, refused);
}
