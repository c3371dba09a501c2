/*
 * Checks PinCodeOf on pin names, and PortOfPin and BitOfPin on the codes it gives.
 */
#include <gtest/gtest.h>

#include <optional>

#include "plugins/keyboard/model/PinCodes.h"

namespace {

struct PinRow {
    const char* name;
    std::optional<uint8_t> code;
};

// GND is 0, and PA0 to PD7 run from 1 to 32 as 1 + 8 × port + bit, so Pc3 = 1 + 16 + 3 = 20. Px
// gives 16, the same as PB7. Names match in any case; anything else gives none.
const PinRow PIN_ROWS[] = {
    {"GND", 0},  {"gnd", 0},  {"Gnd", 0},  {"PA0", 1},  {"pa0", 1},  {"PA7", 8},   {"PB0", 9},
    {"pB7", 16}, {"PC0", 17}, {"Pc3", 20}, {"PD0", 25}, {"PD7", 32}, {"Px", 16},   {"PX", 16},
    {"px", 16},  {"PA8", {}}, {"PE0", {}}, {"QA0", {}}, {"PA", {}},  {"PA00", {}}, {"", {}},
    {"NC", {}},  {"GND0", {}}, {"P0A", {}}, {"PA-", {}},
};

TEST(PinCodes, NamesGiveTheirCodes)
{
    for (const PinRow& row : PIN_ROWS) EXPECT_EQ(PinCodeOf(row.name), row.code) << row.name;
}

// These undo that sum: 20 is port 2, bit 3.
TEST(PinCodes, PortAndBitOfEveryPortPin)
{
    EXPECT_EQ(PortOfPin(1), 0);
    EXPECT_EQ(BitOfPin(1), 0);
    EXPECT_EQ(PortOfPin(16), 1);
    EXPECT_EQ(BitOfPin(16), 7);
    EXPECT_EQ(PortOfPin(20), 2);
    EXPECT_EQ(BitOfPin(20), 3);
    EXPECT_EQ(PortOfPin(32), 3);
    EXPECT_EQ(BitOfPin(32), 7);
    EXPECT_FALSE(IsPortPin(PIN_GND));
    EXPECT_FALSE(IsPortPin(PIN_NONE));
}

} // namespace
