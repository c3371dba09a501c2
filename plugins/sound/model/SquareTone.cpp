#include "plugins/sound/model/SquareTone.h"

namespace {

// The integral of the unit square wave from 0 to a phase y of one period a_nRate long:
// it climbs during the high half and falls back to 0 during the low half.
inline int64_t Integral(uint32_t a_nPhase, uint32_t a_nRate)
{
    const uint32_t half = a_nRate / 2;
    return a_nPhase < half ? int64_t(a_nPhase) : int64_t(a_nRate - a_nPhase);
}

} // namespace

int32_t SquareTone::Next(uint32_t a_nRate)
{
    // A stopped timer holds its phase.
    if (!m_bEnabled || m_nHz == 0) return 0;
    const uint32_t from = m_nPhase;
    m_nPhase = uint32_t((uint64_t(from) + m_nHz) % a_nRate);
    if (!m_bOutput || m_nLevel == 0 || uint64_t(m_nHz) * 2 >= a_nRate) return 0;
    // The mean over the sample: the integral's rise across it divided by its length.
    const int64_t rise = Integral(m_nPhase, a_nRate) - Integral(from, a_nRate);
    return int32_t(int64_t(m_nLevel) * rise / int64_t(m_nHz));
}
