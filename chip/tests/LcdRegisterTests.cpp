// The LCD registers as the LCD device sees them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;

namespace {

// One geometry case: the byte written to the commons register, the commons and segments the chip
// should then hold, and the column count the LCD should be told.
struct CommonsCase {
    uint8_t value;
    uint32_t commons, segments;
    int columns;
};

class LcdCommons : public ChipFixture, public ::testing::WithParamInterface<CommonsCase> {};

// Each write must set both counts, read back with bits 7 to 4 set, and tell the LCD its columns
// before its rows, with the rows equal to the commons. For example, 0x0A gives 11 commons and 49
// segments, then SetColumns(64) and SetRows(11).
TEST_P(LcdCommons, SetTheGeometryColumnsFirst)
{
    const CommonsCase& c = GetParam();
    Write(REG_LCD_COM, c.value);
    EXPECT_EQ(chip->Per.LcdCommons, c.commons);
    EXPECT_EQ(chip->Per.LcdSegments, c.segments);
    EXPECT_EQ(m[REG_LCD_COM], c.value | 0xF0);
    EXPECT_THAT(devices.log.Of("Lcd."),
                ElementsAre(Call("Lcd.SetColumns", {c.columns}),
                            Call("Lcd.SetRows", {static_cast<long long>(c.commons)})));
}

// From 0x03 to 0x0F the commons are the value plus one and the columns stay 64. Below that, each
// of 0x00 to 0x02 has its own geometry.
INSTANTIATE_TEST_SUITE_P(
    Lcd, LcdCommons,
    ::testing::Values(CommonsCase{0x00, 24, 36, 48}, CommonsCase{0x01, 32, 28, 32},
                      CommonsCase{0x02, 48, 12, 16}, CommonsCase{0x03, 4, 52, 64},
                      CommonsCase{0x07, 8, 52, 64}, CommonsCase{0x08, 9, 51, 64},
                      CommonsCase{0x0A, 11, 49, 64}, CommonsCase{0x0F, 16, 44, 64},
                      CommonsCase{0xF1, 32, 28, 32} /* high bits ignored */));

TEST(LcdCommonsRates, CommonsDivideTheFrameRate)
{
    auto chip = std::make_unique<Chip>();
    chip->PowerOnReset();
    chip->WriteByte(REG_LCD_FRAME, 0x00);
    chip->WriteByte(REG_LCD_COM, 0x03); // 4 commons
    // With frame register 0 and 4 commons, the expected rate uses integer division: 31250 / 4 =
    // 7812, then 7812 / 32 = 244.
    EXPECT_EQ(chip->Per.LcdFrameRate, 31250u / 4 / 32);
}

struct AddressCase {
    uint8_t value;
    long long start;
};

class LcdAddress : public ChipFixture, public ::testing::WithParamInterface<AddressCase> {};

// The start address is 0x1800 + (value AND 0x1F) × 0x20. So 0x05 gives 0x18A0, and 0xE3 drops its
// top three bits to give 0x1860. The register reads back with those three bits set, and the LCD
// hears SetStartAddress before Reserved4(1).
TEST_P(LcdAddress, SendsTheDisplayRamPage)
{
    Write(REG_LCD_ADDR, GetParam().value);
    EXPECT_THAT(Calls(), ElementsAre(Call("Lcd.SetStartAddress", {GetParam().start, 1}),
                                     "Lcd.Reserved4(1)"));
    EXPECT_EQ(m[REG_LCD_ADDR], GetParam().value | 0xE0);
}

INSTANTIATE_TEST_SUITE_P(Lcd, LcdAddress,
                         ::testing::Values(AddressCase{0x00, 0x1800}, AddressCase{0x05, 0x18A0},
                                           AddressCase{0x1F, 0x1BE0}, AddressCase{0xE3, 0x1860}));

using LcdRegisterTest = ChipFixture;

TEST_F(LcdRegisterTest, ControlSetsItsHighBitsAndFrameKeepsTheWrittenValue)
{
    Write(REG_LCD_CTL, 0x02);
    // 0x02 reads back as 0xFA, the written bits with 0xF8 set. The frame register below keeps 0x03
    // as written, and neither write reaches the LCD.
    EXPECT_EQ(m[REG_LCD_CTL], 0xFA);
    Write(REG_LCD_FRAME, 0x03);
    EXPECT_EQ(m[REG_LCD_FRAME], 0x03);
    EXPECT_THAT(devices.log.Of("Lcd."), ElementsAre());
}

TEST_F(LcdRegisterTest, DisplayIsOnWhenTmrctlBit4AndTheSubClockRun)
{
    Write(REG_TMRCTL, 0x10);
    Write(REG_TMRCTL, 0x00);
    // The LCD is told on each TMRCTL write: on when bit 4 is set, off when it is clear, in the
    // order of the writes.
    EXPECT_THAT(devices.log.Of("Lcd."), ElementsAre("Lcd.SetDisplayOn(1)", "Lcd.SetDisplayOn(0)"));
}

} // namespace
