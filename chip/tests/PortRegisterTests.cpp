// Ports A, C, D: latches merged with pin inputs, the keyboard's notifications (and what it
// sees of the port bytes while it is told), and the read side effects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;

namespace {

using PortRegisterTest = ChipFixture;

// With direction 0xF0, the high nibble comes from the pins and the low from the latch: 0x3A. The
// read ORs the latch into those input bits (0x3A OR 0x50 = 0x7A) before the scan. The simulated
// key then clears bit 5, and the resulting 0x5A becomes both the register and the sampled pins.
TEST_F(PortRegisterTest, LatchAndPinsMergeByDirectionThenAReadPullsUpAndSamples)
{
    Write(REG_PAIO, 0xF0);
    chip->Per.PaPins = 0x3C;
    Write(REG_PA, 0x5A);
    EXPECT_EQ(m[REG_PA], 0x3A) << "(0x5A AND 0x0F) OR (0x3C AND 0xF0)";
    EXPECT_EQ(chip->Per.PaLatch, 0x5A);

    uint8_t seenByScan = 0;
    // onCall runs while the chip is still inside the device call, so the lambda sees and changes
    // memory at the moment the keyboard scans.
    devices.log.onCall = [&](const std::string& c) {
        if (c == "Key.Scan()") {
            seenByScan = m[REG_PA];
            m[REG_PA] &= 0xDF; // a key pulls PA5 low
        }
    };
    devices.log.Clear();
    chip->PrepareRead(REG_PA);
    EXPECT_EQ(seenByScan, 0x7A) << "latch 1s pull input pins high before the scan";
    EXPECT_EQ(m[REG_PA], 0x5A);
    EXPECT_EQ(chip->Per.PaPins, 0x5A);
    EXPECT_THAT(Calls(), ElementsAre("Key.Scan()"));
}

// Member pointers let one test body reach the latch and pin fields of whichever port the case
// names.
struct PortCase {
    const char* name;
    uint32_t data, io;
    uint8_t PeripheralState::*latch;
    uint8_t PeripheralState::*pins;
};

class PortMerge : public ChipFixture, public ::testing::WithParamInterface<PortCase> {};

// The data and direction writes of each port merge the same way; the keyboard is told
// the register after the data write, except for PA, where it hears first and sees the
// byte as written.
TEST_P(PortMerge, DataAndDirectionWritesMergeAndNotify)
{
    const PortCase& c = GetParam();
    int seenAtNotify = -1;
    devices.log.onCall = [&](const std::string& call) {
        // rfind with position 0 only matches at the start, so this tests whether the call begins
        // with Key.PortWritten.
        if (call.rfind("Key.PortWritten", 0) == 0) seenAtNotify = m[c.data];
    };
    chip->Per.*c.pins = 0x96;
    Write(c.io, 0x0F);
    // Direction 0x0F makes the low nibble input: 0x96 AND 0x0F = 0x06, with the old latch's 0xF0
    // in the outputs.
    EXPECT_EQ(m[c.data], 0xF6) << "old latch 0xFF in the outputs, pins 0x6 in the inputs";
    Write(c.data, 0x21);
    EXPECT_EQ(chip->Per.*c.latch, 0x21);
    // (0x21 AND 0xF0) OR (0x96 AND 0x0F) = 0x26.
    EXPECT_EQ(m[c.data], 0x26);
    EXPECT_EQ(seenAtNotify, c.data == REG_PA ? 0x21 : 0x26);
    EXPECT_THAT(Calls(), ElementsAre(Call("Key.PortWritten", {c.io, 1, 8}),
                                     Call("Key.PortWritten", {c.data, 1, 8})));

    // A read ORs the latch into the inputs, then samples the pins.
    devices.log.Clear();
    chip->PrepareRead(c.data);
    // 0x26 OR (latch 0x21 AND the input mask 0x0F) = 0x27. Nothing changes it during the scan, so
    // the pins sample 0x27 too.
    EXPECT_EQ(m[c.data], 0x27);
    EXPECT_EQ(chip->Per.*c.pins, 0x27);
    EXPECT_THAT(Calls(), ElementsAre("Key.Scan()"));
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortMerge,
    ::testing::Values(PortCase{"A", REG_PA, REG_PAIO, &PeripheralState::PaLatch, &PeripheralState::PaPins},
                      PortCase{"C", REG_PC, REG_PCIO, &PeripheralState::PcLatch, &PeripheralState::PcPins},
                      PortCase{"D", REG_PD, REG_PDIO, &PeripheralState::PdLatch, &PeripheralState::PdPins}),
    [](const ::testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

TEST_F(PortRegisterTest, PortBNotifiesWithTheWrittenByteThenSetsBits7To5)
{
    int seenAtNotify = -1;
    devices.log.onCall = [&](const std::string&) { seenAtNotify = m[REG_PB]; };
    Write(REG_PB, 0x05);
    EXPECT_EQ(seenAtNotify, 0x05);
    // The keyboard sees 0x05, then the chip ORs in 0xE0. PBTYP is also ORed with 0xE0 but is not
    // reported to the keyboard.
    EXPECT_EQ(m[REG_PB], 0xE5);
    Write(REG_PBTYP, 0x01);
    EXPECT_EQ(m[REG_PBTYP], 0xE1);
    EXPECT_THAT(Calls(), ElementsAre(Call("Key.PortWritten", {REG_PB, 1, 8})));
}

// One PCSEG value and the masks it should set for ports C and D. As the cases show, bits 0, 1, 4
// and 5 feed PC, bits 6 and 7 feed PD, and bits 2 and 3 feed neither.
struct SegmentCase {
    uint8_t pcseg;
    uint8_t pcMask, pdMask;
};

class SegmentMasks : public ChipFixture, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentMasks, ForceInputSegmentPinsHighWhenThePortsAreSampled)
{
    const SegmentCase& c = GetParam();
    // Every pin is an input and every pin and latch is zero, so after SamplePorts each port byte
    // equals its mask alone.
    Write(REG_PCIO, 0xFF);
    Write(REG_PDIO, 0xFF);
    chip->Per.PcPins = chip->Per.PdPins = 0x00;
    chip->Per.PcLatch = chip->Per.PdLatch = 0x00;
    Write(REG_PC, 0x00);
    Write(REG_PD, 0x00);
    Write(REG_PCSEG, c.pcseg);
    EXPECT_EQ(chip->Per.PcSegMask, c.pcMask);
    EXPECT_EQ(chip->Per.PdSegMask, c.pdMask);
    // PCSEG reads back with 0x0C ORed in; 0xF3 returns 0xFF.
    EXPECT_EQ(m[REG_PCSEG], c.pcseg | 0x0C);

    chip->SamplePorts();
    EXPECT_EQ(m[REG_PC], c.pcMask);
    EXPECT_EQ(chip->Per.PcPins, c.pcMask);
    EXPECT_EQ(m[REG_PD], c.pdMask);
    EXPECT_EQ(chip->Per.PdPins, c.pdMask);
}

INSTANTIATE_TEST_SUITE_P(Ports, SegmentMasks,
                         ::testing::Values(SegmentCase{0x00, 0x00, 0x00}, SegmentCase{0x01, 0x01, 0x00},
                                           SegmentCase{0x02, 0x0E, 0x00}, SegmentCase{0x10, 0x30, 0x00},
                                           SegmentCase{0x20, 0xC0, 0x00}, SegmentCase{0x40, 0x00, 0x0F},
                                           SegmentCase{0x80, 0x00, 0xF0}, SegmentCase{0x0C, 0x00, 0x00},
                                           SegmentCase{0xF3, 0xFF, 0xFF}));

TEST_F(PortRegisterTest, SegmentMasksForceOnlyInputPins)
{
    Write(REG_PCIO, 0xF0);
    chip->Per.PcPins = 0x00;
    Write(REG_PC, 0x00);
    Write(REG_PCSEG, 0x33); // PC mask 0xFF
    chip->SamplePorts();
    // Only the high nibble is input, so the 0xFF mask reaches just those four bits.
    EXPECT_EQ(m[REG_PC], 0xF0);
}

TEST_F(PortRegisterTest, PcsegActsAsAPortDWriteOfTheCurrentByteAndNotifiesTwice)
{
    Write(REG_PDIO, 0xF0);
    chip->Per.PdPins = 0x50;
    // Writing m directly sets the port byte without touching the latch. The PCSEG write then
    // adopts 0x0A as the latch and merges it with the pins: (0x0A AND 0x0F) OR (0x50 AND 0xF0) =
    // 0x5A.
    m[REG_PD] = 0x0A; // the byte as it stands, not the latch, becomes the latch
    Write(REG_PCSEG, 0x00);
    EXPECT_EQ(chip->Per.PdLatch, 0x0A);
    EXPECT_EQ(m[REG_PD], 0x5A);
    EXPECT_THAT(Calls(), ElementsAre(Call("Key.PortWritten", {REG_PDIO, 1, 8}),
                                     Call("Key.PortWritten", {REG_PCSEG, 1, 8}),
                                     Call("Key.PortWritten", {REG_PCSEG, 1, 8})));
}

TEST_F(PortRegisterTest, WakeUpAndTypeRegistersKeepTheWrittenByteSilently)
{
    Write(REG_PAWK, 0x5A);
    Write(REG_PATYP, 0x00);
    EXPECT_EQ(m[REG_PAWK], 0x5A);
    EXPECT_EQ(m[REG_PATYP], 0x00);
    EXPECT_THAT(Calls(), ElementsAre());
}

TEST_F(PortRegisterTest, ReadsOfOtherRegistersHaveNoSideEffect)
{
    // With all of PA set to input and the latch all ones, a PA read would visibly change the port.
    // So the empty call log and the untouched PAWK show that none of these reads triggers the port
    // read path.
    m[REG_PAIO] = 0xFF;
    chip->Per.PaLatch = 0xFF;
    m[REG_PAWK] = 0x00;
    for (uint32_t a : {0x02u, 0x04u, 0x05u, 0x0Fu, 0x10u, 0x35u, 0x30u}) chip->PrepareRead(a);
    EXPECT_EQ(m[REG_PAWK], 0x00);
    EXPECT_THAT(Calls(), ElementsAre());
}

} // namespace
