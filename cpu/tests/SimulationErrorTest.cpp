/*
 * Tests DescribeSimulationError, which turns an error type, an optional exception object and a
 * program counter into a notice with a show flag, caption, text and postStop flag. Base CPU codes
 * map to fixed texts, and codes 4 and 8 give an empty, unshown notice. Memory access errors get
 * their own caption and leave postStop false. A null exception falls back to a generic failure
 * text naming the address.
 */
#include "cpu/SimulationError.h"

#include <gtest/gtest.h>

#include "chip/CpuExceptions.h"

// Table-driven: the caption is expected to be "Error" exactly when the notice is shown, and empty
// otherwise.
TEST(SimulationError, CodesOfBaseCpuException)
{
    struct Case {
        int32_t code;
        uint32_t pc;
        bool show;
        const char* text;
        bool postStop;
    };
    const Case cases[] = {
        {INVALID_OPCODE, 0x8123, true, "Error instruction (OP code) at address 8123H.", true},
        {INVALID_OPCODE, 0x0000, true, "Error instruction (OP code) at address 0000H.", true},
        {TIMER_UNAVAILABLE, 0x8000, true,
         "Can't execute the \xE2\x80\x9C" "Continue run\xE2\x80\x9D" "function.", true},
        {CLOCK_SOURCE_OFF, 0x8000, true, "CPU clock source is turned off. CPU can't work.", true},
        {4, 0x8000, false, "", false},
        {8, 0x8000, false, "", false},
    };
    for (const Case& c : cases) {
        // Only the code goes into the exception; the address comes from c.pc, so 0x0000 shows as
        // "0000H", zero-padded to four digits.
        const BaseCpuException e{c.code};
        const SimulationErrorNotice n = DescribeSimulationError(ERROR_TYPE_BASE, &e, c.pc);
        EXPECT_EQ(n.show, c.show) << c.code;
        EXPECT_EQ(n.text, c.text) << c.code;
        EXPECT_EQ(n.caption, c.show ? "Error" : "") << c.code;
        EXPECT_EQ(n.postStop, c.postStop) << c.code;
    }
}

TEST(SimulationError, MemoryAccessUsesTheMemoryMessageAndLeavesTheStopToTheRun)
{
    // The text takes its address from the exception's 0x8000, not from the 0x9000 passed as the
    // program counter.
    const CpuMemoryAccException e{9, 2, 0x8000};
    const SimulationErrorNotice n = DescribeSimulationError(ERROR_TYPE_MEMORY, &e, 0x9000);
    EXPECT_TRUE(n.show);
    EXPECT_EQ(n.caption, "Memory Access Error!!");
    EXPECT_EQ(n.text, "Memoary access error.\r\n8000H only allow \"Read and Program\". \n"
                      "But your operation is \"Write\"");
    EXPECT_FALSE(n.postStop);

    // With a first field of 0 the text reports nonexistent memory, and 0x26 is padded with spaces,
    // not zeros, to four characters.
    const CpuMemoryAccException none{0, 1, 0x26};
    EXPECT_EQ(DescribeSimulationError(ERROR_TYPE_MEMORY, &none, 0x9000).text,
              "  26H is nonexist memory");
}

TEST(SimulationError, AnUnknownFailureIsShownWithItsAddressAndStops)
{
    const SimulationErrorNotice n = DescribeSimulationError(ERROR_TYPE_FAIL, nullptr, 0x1A2B);
    EXPECT_TRUE(n.show);
    EXPECT_EQ(n.caption, "Error");
    EXPECT_EQ(n.text, "Unexpected simulation failure at address 1A2BH.");
    EXPECT_TRUE(n.postStop);
    // A known type without its exception object is no better than an unknown one.
    EXPECT_EQ(DescribeSimulationError(ERROR_TYPE_BASE, nullptr, 0x1A2B).text, n.text);
    EXPECT_EQ(DescribeSimulationError(ERROR_TYPE_MEMORY, nullptr, 0x1A2B).text, n.text);
}
