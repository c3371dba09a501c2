// PlaybackFeed: the audio output's side of the SampleRing. Whatever the output asks for
// it gets in full: samples from the ring, silence for the rest, so the output never
// stalls or runs dry.
//
// After the ring ran dry it waits, playing silence, until PREROLL_SAMPLES have gathered
// (about 23 ms), so a run paced in 10 ms slices plays smoothly instead of in stutters.
// While paused it plays silence and drops what reaches the ring.
#pragma once

#include <cstddef>
#include <cstdint>

class SampleRing;

class PlaybackFeed {
public:
    static constexpr size_t PREROLL_SAMPLES = 1024;

    explicit PlaybackFeed(SampleRing& a_ring) : m_ring(a_ring) {}

    // Fills all a_count samples of a_pOut. Consumer thread only.
    void Fill(int16_t* a_pOut, size_t a_count, bool a_bPaused);

private:
    SampleRing& m_ring;
    bool m_bPriming = true;
};
