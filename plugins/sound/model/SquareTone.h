// SquareTone: one tone channel of the chip — a square wave at the frequency the chip's
// timer gives it, swinging between +level and -level, first half of each period high.
//
// The channel sounds only while both its timer runs (Enable) and its output is routed to
// the speaker (EnableOutput). Each sample is the wave's mean over that sample's interval
// (a box filter), so edges that fall between two samples give an in-between value instead
// of jitter. A frequency at or above half the sample rate cannot be represented and is
// not heard; its timer still runs.
//
// Phase is counted in units where one period is the sample rate: it advances by the
// frequency each sample, so any whole-hertz frequency keeps its period without drift.
#pragma once

#include <cstdint>

class SquareTone {
public:
    void Enable(bool a_bOn) { m_bEnabled = a_bOn; }
    void EnableOutput(bool a_bOn) { m_bOutput = a_bOn; }
    // A negative frequency reads as 0: the timer gives no tone.
    void SetFrequency(int32_t a_nHz) { m_nHz = a_nHz > 0 ? uint32_t(a_nHz) : 0; }
    void SetLevel(int32_t a_nLevel) { m_nLevel = a_nLevel; }

    bool IsEnabled() const { return m_bEnabled; }
    bool IsOutputEnabled() const { return m_bOutput; }
    uint32_t Frequency() const { return m_nHz; }
    int32_t Level() const { return m_nLevel; }

    // The next sample at a_nRate samples per second (an even rate), in [-level, +level].
    int32_t Next(uint32_t a_nRate);
    // Back to the start of a period.
    void Restart() { m_nPhase = 0; }
    // Where in its period the wave is, for a saved machine state.
    uint32_t Phase() const { return m_nPhase; }
    void SetPhase(uint32_t a_nPhase) { m_nPhase = a_nPhase; }

private:
    bool m_bEnabled = false;
    bool m_bOutput = false;
    uint32_t m_nHz = 0;
    int32_t m_nLevel = 0;
    uint32_t m_nPhase = 0; // 0 <= phase < rate
};
