/*
 * Allocates three zeroed tables of counts, one entry per CPU address, and resets, totals and
 * copies them in place without reallocating.
 */
#include "debug/CycleProfile.h"

#include <algorithm>

CycleProfile::CycleProfile()
    : m_pInstructions(new uint64_t[ADDRESS_COUNT]()), m_pCycles(new uint64_t[ADDRESS_COUNT]()),
      m_pCalls(new uint64_t[ADDRESS_COUNT]())
{
}

void CycleProfile::Reset()
{
    std::fill_n(m_pInstructions.get(), ADDRESS_COUNT, 0);
    std::fill_n(m_pCycles.get(), ADDRESS_COUNT, 0);
    std::fill_n(m_pCalls.get(), ADDRESS_COUNT, 0);
    m_halted = 0;
}

uint64_t CycleProfile::TotalCycles() const
{
    uint64_t total = m_halted;
    // Sums all 65536 cycle entries and the halted cycles in 64 bits.
    for (uint32_t a = 0; a < ADDRESS_COUNT; ++a) total += m_pCycles[a];
    return total;
}

void CycleProfile::CopyFrom(const CycleProfile& a_other)
{
    // A copy onto itself returns at once; otherwise the existing tables are overwritten, not
    // replaced.
    if (&a_other == this) return;
    std::copy_n(a_other.m_pInstructions.get(), ADDRESS_COUNT, m_pInstructions.get());
    std::copy_n(a_other.m_pCycles.get(), ADDRESS_COUNT, m_pCycles.get());
    std::copy_n(a_other.m_pCalls.get(), ADDRESS_COUNT, m_pCalls.get());
    m_halted = a_other.m_halted;
}
