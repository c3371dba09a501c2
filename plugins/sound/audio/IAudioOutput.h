// IAudioOutput: the sound device's way to the speaker. It takes samples from a
// SampleRing on a thread of its own; the device only fills the ring.
#pragma once

#include <cstdint>

class SampleRing;

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    // Starts playing what a_ring receives (16-bit mono at a_nSampleRate), silence while it
    // is empty. False when there is no audio output to play on; nothing is then started.
    // a_ring must outlive Close.
    virtual bool Open(SampleRing& a_ring, uint32_t a_nSampleRate) = 0;
    // A paused output plays silence and drops what reaches the ring meanwhile.
    virtual void SetPaused(bool a_bPaused) = 0;
    // Stops playing and lets go of the ring; does nothing when not open.
    virtual void Close() = 0;
};
