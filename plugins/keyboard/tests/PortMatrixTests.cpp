// PortWritten and Scan: the pin levels a pressed key gives, for port settings and key maps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "plugins/keyboard/tests/KeyTestSupport.h"

namespace {

// Port bytes in the order they are read back after Scan: pa, paio, pb, pc, pcio, pd and pdio sit
// at memory addresses 1, 4, 5, 7, 8, 10 and 11.
struct Registers {
    uint8_t pa, paio, pb, pc, pcio, pd, pdio;
};

struct MatrixRow {
    const char* name;
    const char* lines;        // the $[ZQKey]$ entries
    Registers before;         // written in this order, each followed by PortWritten
    std::vector<int32_t> held; // PC keys down
    Registers after;
};

void PrintTo(const MatrixRow& a_row, std::ostream* a_out)
{
    *a_out << a_row.name;
}

// Idle: every port an input at 1 except where a row says otherwise.
constexpr Registers IDLE = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// A direction bit of 0 makes a pin an output, and an output at 0 is a scan line. In
// KeyDownReadsZero PA0 is output low, so the held key pulls input PC3 from 1 to 0 (0xFF to 0xF7).
// A high driver, an input driver or an output target changes nothing. In
// ReachedPinsReadOneOthersKeep, mapped input PA4 reads 1 though it was written 0, while unmapped
// PA6 and PA7 keep their 0.
const MatrixRow ROWS[] = {
    {"KeyUpReadsOne", "Def PA0 PC3 a", {0x00, 0xFE, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF}, {},
     {0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"KeyDownReadsZero", "Def PA0 PC3 a", {0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {30},
     {0x00, 0xFE, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF}},
    {"ScanLineDrivingOne", "Def PA0 PC3 a", {0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {30},
     {0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"ScanPinAnInput", "Def PA0 PC3 a", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {30},
     {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"OutputPinKeepsItsBit", "Def PA0 PC3 a", {0x00, 0xFE, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF}, {30},
     {0x00, 0xFE, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF}},
    {"OtherKeyDown", "Def PA0 PC3 a", {0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {48},
     {0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"GndIsAlwaysAScanLine", "Def GND PA2 enter", IDLE, {28}, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"ShortOnPortB", "Short PB0 PD1", {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, {},
     {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
    {"ShortWhilePB0High", "Short PB0 PD1", IDLE, {}, IDLE},
    {"PortBOutputNeverChanges", "Def GND PB3 a", IDLE, {30}, IDLE},
    {"PxIsPB7", "Def Px PA0 a", {0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, {30},
     {0xFE, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"PortDScanAndExtendedKey", "Def PD0 PA4 right", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE}, {205},
     {0xEF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE}},
    {"TwoKeysOneColumn", "Def PC0 PA4 1\nDef PC1 PA4 4", {0xFF, 0xF0, 0xFF, 0xFE, 0xF0, 0xFF, 0xFF}, {5},
     {0xFF, 0xF0, 0xFF, 0xFE, 0xF0, 0xFF, 0xFF}},
    {"ReachedPinsReadOneOthersKeep", "Def PC0 PA4 1\nDef PC0 PA5 2",
     {0x0F, 0xF0, 0xFF, 0xFE, 0xF0, 0xFF, 0xFF}, {3}, {0x1F, 0xF0, 0xFF, 0xFE, 0xF0, 0xFF, 0xFF}},
    {"SwitchWithoutPinsConnectsNothing", "Switch NC NC Sound", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

// Write stores the byte before calling PortWritten, since PortWritten gets only the register
// number and the model reads the value from memory.
class PortMatrixTest : public ModelTest, public ::testing::WithParamInterface<MatrixRow> {
protected:
    void Write(int32_t a_reg, uint8_t a_value)
    {
        memory.bytes[size_t(a_reg)] = a_value;
        model.PortWritten(a_reg);
    }
};

TEST_P(PortMatrixTest, PinLevels)
{
    const MatrixRow& row = GetParam();
    Load(std::string("$[ZQKey]$\n") + row.lines + "\n");
    ClearMessages();
    // Each port's direction register goes first. PortWritten on either register rereads both bytes
    // of its port (see ScanLineTest), so each port settles on its second write.
    Write(4, row.before.paio);
    Write(1, row.before.pa);
    Write(5, row.before.pb);
    Write(8, row.before.pcio);
    Write(7, row.before.pc);
    Write(11, row.before.pdio);
    Write(10, row.before.pd);
    for (int32_t key : row.held) keyboard.held[size_t(key)] = true;
    // Scan does nothing until the model is acquired.
    model.Acquire();
    model.Scan();
    const std::vector<uint8_t>& m = memory.bytes;
    Registers after{m[1], m[4], m[5], m[7], m[8], m[10], m[11]};
    EXPECT_EQ(after.pa, row.after.pa);
    EXPECT_EQ(after.paio, row.after.paio);
    EXPECT_EQ(after.pb, row.after.pb);
    EXPECT_EQ(after.pc, row.after.pc);
    EXPECT_EQ(after.pcio, row.after.pcio);
    EXPECT_EQ(after.pd, row.after.pd);
    EXPECT_EQ(after.pdio, row.after.pdio);
    EXPECT_THAT(Messages(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ports, PortMatrixTest, ::testing::ValuesIn(ROWS),
                         [](const auto& a_info) { return std::string(a_info.param.name); });

// firstPin is the pin number of the port's bit 0 (1 for A, 9 for B, 17 for C, 25 for D), and bit k
// of lines says whether pin firstPin + k is a scan line.
struct ScanLineRow {
    int32_t reg;
    uint8_t data, io; // written to the register pair of reg's port
    uint8_t firstPin;
    uint8_t lines;
};

// Masks are the output bits at 0. Port A's io 0x3C leaves bits 0, 1, 6 and 7 as outputs, and data
// 0x0F is 0 in bits 4 to 7, giving 0xC0. Port B has no direction register, so 0x5A gives 0xA5.
const ScanLineRow SCAN_LINE_ROWS[] = {
    {1, 0x0F, 0x3C, 1, 0xC0},  {4, 0x0F, 0x3C, 1, 0xC0},  {5, 0x5A, 0x00, 9, 0xA5},
    {7, 0x00, 0xF0, 17, 0x0F}, {8, 0x00, 0xF0, 17, 0x0F}, {10, 0xAA, 0x0F, 25, 0x50},
    {11, 0xAA, 0x0F, 25, 0x50}, {9, 0xAA, 0x0F, 25, 0x50},
};

class ScanLineTest : public ModelTest {};

TEST_F(ScanLineTest, EachRegisterSetsTheLinesOfItsPort)
{
    for (const ScanLineRow& row : SCAN_LINE_ROWS) {
        // Maps reg to its port's data register: 1 and 4 to 1, 5 to 5, 7 and 8 to 7, and 9 to 11 to
        // 10.
        int32_t data = row.reg <= 4 ? 1 : row.reg == 5 ? 5 : row.reg <= 8 ? 7 : 10;
        memory.bytes[size_t(data)] = row.data;
        // Direction registers are 4 for port A and data + 1 for ports C and D; port B has none.
        if (data != 5) memory.bytes[size_t(data == 1 ? 4 : data + 1)] = row.io;
        model.PortWritten(row.reg);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(model.IsScanLine(uint8_t(row.firstPin + k)), ((row.lines >> k) & 1) != 0)
                << "reg " << row.reg << " bit " << k;
    }
    EXPECT_TRUE(model.IsScanLine(PIN_GND));
}

TEST_F(ScanLineTest, AHeldKeyFollowsItsScanLineFromOneScanToTheNext)
{
    // PA0 an output (the scan line), PA1 an input; "a" joins them. The keyboard keeps a
    // count, so only the scan line's change makes the next Scan work the levels out again.
    keyboard.count = 1;
    Load("$[ZQKey]$\nDef PA0 PA1 a\n");
    memory.bytes[4] = 0x02;
    memory.bytes[1] = 0x02;
    model.PortWritten(1);
    keyboard.held[30] = true;
    model.Acquire();
    model.Scan();
    EXPECT_EQ(memory.bytes[1] & 0x02, 0x00);
    memory.bytes[1] = 0x03; // the firmware lets PA0 go high
    model.PortWritten(1);
    model.Scan();
    // PA0 high is no longer a scan line, so the held key leaves PA1 at 1.
    EXPECT_EQ(memory.bytes[1] & 0x02, 0x02);
    memory.bytes[1] = 0x02;
    model.PortWritten(1);
    model.Scan();
    EXPECT_EQ(memory.bytes[1] & 0x02, 0x00);
}

TEST_F(ScanLineTest, OtherRegistersChangeNothingAndScanLinesSurviveALoad)
{
    memory.bytes[4] = 0x00;
    memory.bytes[1] = 0x00;
    model.PortWritten(1);
    // Memory changes without a write to register 1 or 4, and no register below makes PortWritten
    // recompute port A, so pins 1 to 8 stay scan lines.
    memory.bytes[1] = 0xFF;
    for (int32_t reg : {0, 2, 3, 6, 12, 0x30, -1, 70000}) model.PortWritten(reg);
    Load("$[ZQKey]$\n");
    for (uint8_t pin = 1; pin <= 8; ++pin) EXPECT_TRUE(model.IsScanLine(pin));
}

TEST_F(ScanLineTest, TooLittleMemoryIsReported)
{
    TestMemory small(32);
    model.SetHost(log.Interface(), small.Interface());
    model.PortWritten(1);
    model.Acquire();
    model.Scan();
    EXPECT_THAT(Messages(), ::testing::ElementsAre(Error("cpu simulation沒有足夠的記憶體"), Error("cpu 沒有足夠的記憶體")));
}

TEST_F(ScanLineTest, NothingHappensUntilAcquiredNorAfterUnacquired)
{
    Load("$[ZQKey]$\nDef GND PA0 a\n");
    // No PortWritten is needed here: GND is always a scan line, so only acquisition decides
    // whether Scan acts.
    memory.bytes[4] = 0xFF;
    memory.bytes[1] = 0xFF;
    keyboard.held[30] = true;
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFF);
    EXPECT_EQ(keyboard.reads, 0);
    model.Acquire();
    model.Unacquire();
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFF);
    model.Acquire();
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFE);
    keyboard.held[30] = false;
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFF);
}

} // namespace
