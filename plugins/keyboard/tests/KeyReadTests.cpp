// Reading the PC keyboard inside Scan: retries, and the message of a read that failed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "plugins/keyboard/tests/KeyTestSupport.h"

namespace {

using ::testing::ElementsAreArray;

struct ReadRow {
    const char* name;
    std::vector<KeyboardRead> results;
    std::vector<MessageEntry> messages;
    int reads;
    bool keyTaken; // the held key reached the pin
};

void PrintTo(const ReadRow& a_row, std::ostream* a_out)
{
    *a_out << a_row.name;
}

using R = KeyboardRead;
const std::vector<R> TEN_LOST(10, R::Lost);
const std::vector<R> TEN_NOT_ACQUIRED(10, R::NotAcquired);

const ReadRow ROWS[] = {
    {"Ok", {}, {}, 1, true},
    {"LostThenOk", {R::Lost, R::NotAcquired, R::Lost}, {}, 4, true},
    {"LostTenTimes", TEN_LOST, {Error("Access to the input device has been lost. It must be reacquired")}, 10, false},
    {"NotAcquiredTenTimes", TEN_NOT_ACQUIRED,
     {Error("The operation cannot be performed unless the device is acquired")}, 10, false},
    {"Pending", {R::Pending}, {Error("Data is not yet available")}, 1, false},
    {"AcquiredElsewhere", {R::Lost, R::AcquiredElsewhere},
     {Error("The operation cannot be performed while the device is acquired")}, 2, false},
    {"Failed", {R::Failed}, {Error("Can't get keyboard")}, 1, false},
};

class KeyReadTest : public ModelTest, public ::testing::WithParamInterface<ReadRow> {};

TEST_P(KeyReadTest, ReadsAndReports)
{
    Load("$[ZQKey]$\nDef GND PA0 a\nShort GND PA1\n");
    memory.bytes[4] = 0xFF;
    memory.bytes[1] = 0xFF;
    model.Acquire(); // reads once, with nothing held
    keyboard.reads = 0;
    keyboard.acquires = 0;
    ClearMessages();
    keyboard.held[30] = true;
    keyboard.results = GetParam().results;
    model.Scan();
    EXPECT_THAT(Messages(), ElementsAreArray(GetParam().messages));
    EXPECT_EQ(keyboard.reads, GetParam().reads);
    // Failed reads keep the states they had; the Short works whatever happens.
    EXPECT_EQ(memory.bytes[1], GetParam().keyTaken ? 0xFC : 0xFD);
}

INSTANTIATE_TEST_SUITE_P(Results, KeyReadTest, ::testing::ValuesIn(ROWS),
                         [](const auto& a_info) { return std::string(a_info.param.name); });

class KeyStateCountTest : public ModelTest {};

// Scan runs at every port sample: a keyboard that counts its changes is read only when
// the count moved, after a failed read, and after the key states were cleared.
TEST_F(KeyStateCountTest, ReadsOnlyWhenTheCountMoved)
{
    Load("$[ZQKey]$\nDef GND PA0 a\n");
    keyboard.count = 5;
    memory.bytes[4] = 0xFF; // port A all inputs
    memory.bytes[1] = 0xFF;
    model.Acquire();
    keyboard.reads = 0;
    model.Scan();
    model.Scan();
    EXPECT_EQ(keyboard.reads, 1);
    EXPECT_EQ(memory.bytes[1], 0xFF);

    keyboard.held[30] = true;
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFF); // the keyboard did not say it changed
    keyboard.count = 6;
    model.Scan();
    EXPECT_EQ(keyboard.reads, 2);
    EXPECT_EQ(memory.bytes[1], 0xFE);

    keyboard.count = 7;
    keyboard.results = {KeyboardRead::Failed};
    model.Scan();
    model.Scan(); // the failed read is not taken as read
    EXPECT_EQ(keyboard.reads, 4);

    Load("$[ZQKey]$\nDef GND PA0 a\n"); // clears the states
    memory.bytes[1] = 0xFF;
    model.Scan();
    EXPECT_EQ(keyboard.reads, 5);
    EXPECT_EQ(memory.bytes[1], 0xFE);
}

// A saved keyboard state: the held key and the scan lines come back, and stay until the
// PC keyboard changes.
TEST_F(KeyStateCountTest, ASavedStateKeepsItsHeldKeysUntilThePcKeyboardChanges)
{
    Load("$[ZQKey]$\nDef GND PA0 a\nDef PC0 PA1 b\n");
    keyboard.count = 5;
    memory.bytes[4] = 0xFF; // port A all inputs
    memory.bytes[8] = 0x00; // port C all outputs
    memory.bytes[7] = 0xFE; // PC0 driven low: a scan line
    model.PortWritten(7);
    model.Acquire();
    keyboard.held[30] = true; // a
    keyboard.count = 6;
    memory.bytes[1] = 0xFF;
    model.Scan();
    ASSERT_EQ(memory.bytes[1], 0xFE);
    ByteWriter saved;
    model.SaveState(saved);

    keyboard.held[30] = false;
    keyboard.count = 7;
    memory.bytes[7] = 0xFF;
    model.PortWritten(7);
    memory.bytes[1] = 0xFF;
    model.Scan();
    ASSERT_EQ(memory.bytes[1], 0xFF);

    ByteReader in(saved.Data(), saved.Size());
    ASSERT_TRUE(model.RestoreState(in));
    EXPECT_TRUE(model.IsScanLine(17)); // PC0
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFE); // the restored "a" is held though the PC keyboard has none
    ByteWriter again;
    model.SaveState(again);
    EXPECT_EQ(again.Bytes(), saved.Bytes());
    keyboard.count = 8;
    model.Scan();
    EXPECT_EQ(memory.bytes[1], 0xFF);

    // A state cut short is refused and changes nothing.
    ByteReader cut(saved.Data(), saved.Size() - 1);
    EXPECT_FALSE(model.RestoreState(cut));
    ByteWriter after;
    model.SaveState(after);
    EXPECT_NE(after.Bytes(), saved.Bytes());
}

} // namespace
