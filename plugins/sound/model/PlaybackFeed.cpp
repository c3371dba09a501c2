/*
 * Fill always writes all a_count samples: ring samples once priming ends, zeros after them; a
 * pause empties the ring and restarts priming.
 */
#include "plugins/sound/model/PlaybackFeed.h"

#include <algorithm>

#include "plugins/sound/model/SampleRing.h"

void PlaybackFeed::Fill(int16_t* a_pOut, size_t a_count, bool a_bPaused)
{
    size_t taken = 0;
    if (a_bPaused) {
        m_ring.DiscardAll();
        m_bPriming = true;
    } else {
        if (m_bPriming && m_ring.Available() >= PREROLL_SAMPLES) m_bPriming = false;
        if (!m_bPriming) {
            taken = m_ring.Pop(a_pOut, a_count);
            // A short pop means the ring ran dry, so wait for the preroll again.
            if (taken < a_count) m_bPriming = true;
        }
    }
    std::fill(a_pOut + taken, a_pOut + a_count, int16_t(0));
}
