// ValueFormat: numbers in messages, written the way the source would write them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zqasm {

// Hexadecimal with the H suffix, as the disassembler writes numbers (FFH, 1234H, C000H);
// negative values in decimal.
inline std::string ValueText(int64_t a_value)
{
    if (a_value < 0) return std::to_string(a_value);
    char text[24];
    std::snprintf(text, sizeof text, "%llXH", static_cast<unsigned long long>(a_value));
    return text;
}

// An address as four digits: 8000H, 00A0H, FFFCH.
inline std::string AddressText(uint32_t a_address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04XH", a_address);
    return text;
}

} // namespace zqasm
