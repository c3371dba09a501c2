// Register usage statistics: the never-set list for the register check report and the
// write counters for the write count report.
#include "chip/RegisterStats.h"

namespace {

// Registers that need no set-up or cannot be set: TEST, PATYP, PADF1, TMR3L, TMR3H,
// HALT, 0x22, 0x24.
constexpr bool LEFT_OUT[STAT_REGISTER_COUNT] = {
    true,  false, false, true,  false, false, false, false, // 0x00-0x07
    false, false, false, false, false, true,  false, false, // 0x08-0x0F
    false, false, false, false, true,  true,  false, false, // 0x10-0x17
    false, false, false, false, false, false, true,  false, // 0x18-0x1F
    false, false, true,  false, true,  false,               // 0x20-0x25
};

} // namespace

int RegisterStats::NeverSetList(uint8_t out[30]) const
{
    int n = 0;
    for (uint32_t r = 0; r < STAT_REGISTER_COUNT; ++r) {
        if (!m_written[r] && !LEFT_OUT[r]) out[n++] = uint8_t(r);
    }
    return n;
}

void RegisterStats::ResetWriteCounts()
{
    for (uint32_t& c : m_counts) c = 0;
}

void RegisterStats::ClearWrittenFlags()
{
    for (bool& w : m_written) w = false;
}
