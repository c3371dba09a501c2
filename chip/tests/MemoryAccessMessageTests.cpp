/*
 * Checks that MemoryAccessMessage turns a CpuMemoryAccException into exactly the expected text,
 * one parameterized case per exception. Each case builds the exception from three numbers and
 * compares the whole string with EXPECT_EQ, so every character must match: spelling, spaces,
 * quotes and the CR LF or bare LF line endings. The cases cover an address with no memory, a
 * refused data read or write, which names the operation, and a refused instruction fetch, which
 * does not.
 */
#include "chip/MemoryAccessMessage.h"

#include <gtest/gtest.h>

namespace {

// One case: the exception, filled field by field from a braced list, and the full text it must
// produce.
struct MessageCase {
    CpuMemoryAccException exception;
    const char* text;
};

class MemoryAccessMessageCase : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MemoryAccessMessageCase, IsBuiltExactly)
{
    EXPECT_EQ(MemoryAccessMessage(GetParam().exception), GetParam().text);
}

// As the cases show, the address is printed in upper-case hex, padded to four places and followed
// by H (0x0026 gives "  26H", 0x0100 gives " 100H"). The first number chooses the rights text, for
// example 9 for "Read and Program" and 7 for "Read Write".
INSTANTIATE_TEST_SUITE_P(
    MemoryAccessMessage, MemoryAccessMessageCase,
    ::testing::Values(
        // A write into ROM: CR LF after the first line, a bare LF before the operation.
        MessageCase{{9, 2, 0x8000},
                    "Memoary access error.\r\n8000H only allow \"Read and Program\". \n"
                    "But your operation is \"Write\""},
        // No memory: the address right-aligned in four places, no quotes.
        MessageCase{{0, 1, 0x0026}, "  26H is nonexist memory"},
        MessageCase{{0, 8, 0xFF80}, "FF80H is nonexist memory"},
        // An instruction fetch names no operation.
        MessageCase{{1, 8, 0xFFFC},
                    "Memoary access error.\r\nFFFCH only allow \"Read\". \r\n"
                    "Program code is not allowed to place at that location."},
        MessageCase{{7, 8, 0x0010},
                    "Memoary access error.\r\n  10H only allow \"Read Write\". \r\n"
                    "Program code is not allowed to place at that location."},
        MessageCase{{1, 2, 0xFFF0},
                    "Memoary access error.\r\nFFF0H only allow \"Read\". \n"
                    "But your operation is \"Write\""},
        MessageCase{{8, 1, 0x1234},
                    "Memoary access error.\r\n1234H only allow \"Program\". \n"
                    "But your operation is \"Read\""},
        MessageCase{{10, 1, 0x1234},
                    "Memoary access error.\r\n1234H only allow \"Write and Program\". \n"
                    "But your operation is \"Read\""},
        MessageCase{{2, 1, 0x0100},
                    "Memoary access error.\r\n 100H only allow \"Write\". \n"
                    "But your operation is \"Read\""}));

} // namespace
