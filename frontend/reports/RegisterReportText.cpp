/*
 * Formats the two register reports line by line. Each line is written by snprintf into a fixed
 * buffer and appended to the result, and every line ends in "\r\n".
 */
#include "frontend/reports/RegisterReportText.h"

#include <cinttypes>
#include <cstdio>

#include "chip/RegisterStats.h"

std::string RegisterCheckText(const RegisterStats& a_stats)
{
    uint8_t never[30];
    const int count = a_stats.NeverSetList(never);
    // This single sentence has no line ending of its own.
    if (count == 0) return "All registers are set completely.";
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Register %02xH has never been set.\r\n", unsigned(never[i]));
        text += line;
    }
    return text;
}

std::string WriteCountText(const RegisterStats& a_stats)
{
    const uint32_t* counts = a_stats.WriteCounts();
    std::string text;
    // Register 0 is skipped; the last line printed is for register WriteCountCount() - 1.
    for (uint32_t reg = 1; reg < a_stats.WriteCountCount(); ++reg) {
        char line[96];
        // The counters are unsigned: a count past 2^31 is shown as it is, not negative.
        std::snprintf(line, sizeof line, "I/O register %02" PRIx32 "H has been written %" PRIu32 " time(s).\r\n",
                      reg, counts[reg]);
        text += line;
    }
    return text;
}
