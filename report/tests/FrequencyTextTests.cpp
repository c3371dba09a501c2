/*
 * Checks FrequencyText on fixed values: up to 1000 it writes whole Hz, up to 1000000 KHz, above
 * that MHz, both with two decimals, so 2048 gives 2.05KHz.
 */
#include <gtest/gtest.h>

#include "report/FrequencyText.h"

namespace {

struct FrequencyCase {
    uint32_t hz;
    const char* expected;
};

const FrequencyCase FREQUENCY_CASES[] = {
    {0, "0Hz"},
    {15, "15Hz"},
    {1000, "1000Hz"},
    {1001, "1.00KHz"},
    {2048, "2.05KHz"},
    {32768, "32.77KHz"},
    {31250, "31.25KHz"},
    {1000000, "1000.00KHz"},
    {1000001, "1.00MHz"},
    {4000000, "4.00MHz"},
    {8000000, "8.00MHz"},
    {4294967295u, "4294.97MHz"},
};

TEST(FrequencyText, UsesTheHzKHzAndMHzForms)
{
    for (const FrequencyCase& c : FREQUENCY_CASES) {
        // Names the failing input.
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(FrequencyText(c.hz), c.expected);
    }
}
} // namespace
