// SoundSynth: the chip's audio output, synthesised in step with the simulated cycles.
//
//     SoundSynth synth;                 // 44100 samples per second, 16-bit mono
//     synth.SetSink(&sink);
//     synth.SetCpuClock(8000000);       // FCpu
//     synth.EnableTone(0, true);        // what the chip's register logic sets
//     synth.Advance(3);                 // after every instruction, with its cycles
//
// Five sources are mixed: two tone channels (SquareTone) and three DAC channels whose
// level the chip sets directly (a sample value; the firmware writes a new one at its
// own rate). The main enable gates the whole output, the sub enable the tone channels;
// the volume (0-15, 15 at reset) scales the mix.
//
// Advance only adds cycles up: once a block's worth has gathered, Render turns them
// into samples at the current settings and hands them to the sink. Every setter first
// renders what the cycles so far hold under the old setting, so a change takes effect at
// its own cycle, to the sample. Cycles map to samples exactly: the remainder of a
// sample's worth of cycles carries over to the next Render, so N cycles at FCpu make
// N x rate / FCpu samples in all, however the cycles come.
//
// Not thread-safe: the host calls it from one thread at a time (the run thread during a
// run, the window thread otherwise).
#pragma once

#include <array>
#include <cstdint>

#include "plugins/sound/model/ISampleSink.h"
#include "plugins/sound/model/SquareTone.h"
#include "utility/ByteStream.h"

class SoundSynth {
public:
    static constexpr uint32_t SAMPLE_RATE = 44100;
    // Samples rendered at a time while cycles come in.
    static constexpr uint32_t BLOCK_SAMPLES = 128;
    static constexpr int TONE_COUNT = 2;
    static constexpr int DAC_COUNT = 3;
    static constexpr int32_t FULL_VOLUME = 15;
    // Output units per unit of channel level: the loudest mix the chip can set (two tones
    // at 496, DAC levels up to 2040, 252 and 255) stays inside 16 bits.
    static constexpr int32_t GAIN = 8;

    explicit SoundSynth(ISampleSink* a_pSink = nullptr) : m_pSink(a_pSink) {}

    // Null: samples are made and thrown away.
    void SetSink(ISampleSink* a_pSink) { m_pSink = a_pSink; }

    // CPU cycles per second; 0 (or less) stops the time base: cycles are then dropped.
    void SetCpuClock(int32_t a_nHz);
    uint32_t CpuClock() const { return m_nCpuHz; }

    void EnableMain(bool a_bOn);
    void EnableSub(bool a_bOn);
    // 0 silent .. 15 full; values beyond are clamped.
    void SetVolume(int32_t a_nVolume);

    void EnableTone(int a_nTone, bool a_bOn);
    void EnableToneOutput(int a_nTone, bool a_bOn);
    void SetToneFrequency(int a_nTone, int32_t a_nHz);
    void SetToneLevel(int a_nTone, int32_t a_nLevel);
    void EnableDac(int a_nDac, bool a_bOn);
    void SetDacLevel(int a_nDac, int32_t a_nLevel);

    const SquareTone& Tone(int a_nTone) const { return m_tones[size_t(a_nTone)]; }

    // After every instruction: no allocation, no lock, one addition and one test.
    void Advance(int32_t a_nCycles)
    {
        if (a_nCycles <= 0) return;
        m_nPendingCycles += uint32_t(a_nCycles);
        if (m_nPendingCycles >= m_nBlockCycles) Render();
    }

    // Renders every whole sample that the cycles gathered so far hold.
    void Render();

    // The machine state's part of the synthesis: clock, enables, volume, the channels and
    // the cycles not yet made into samples, so that a restored machine goes on to the
    // same samples. RestoreState first renders what the present cycles hold, then takes
    // all or nothing.
    static constexpr uint32_t STATE_FORM = 1;
    void SaveState(ByteWriter& a_out) const;
    bool RestoreState(ByteReader& a_in);

    // Samples handed to the sink (or thrown away) since construction.
    uint64_t SamplesRendered() const { return m_nSamples; }

private:
    int16_t NextSample();

    ISampleSink* m_pSink;
    uint32_t m_nCpuHz = 0;
    // Cycles that make a block at the current clock; never 0.
    uint64_t m_nBlockCycles = UINT64_MAX;
    uint64_t m_nPendingCycles = 0;
    // Cycle-sample remainder, in cycles x SAMPLE_RATE: 0 <= it < CpuClock.
    uint64_t m_nFraction = 0;
    uint64_t m_nSamples = 0;

    bool m_bMain = false;
    bool m_bSub = false;
    int32_t m_nVolume = FULL_VOLUME;
    std::array<SquareTone, TONE_COUNT> m_tones;
    std::array<bool, DAC_COUNT> m_dacOn = {};
    std::array<int32_t, DAC_COUNT> m_dacLevel = {};
};
