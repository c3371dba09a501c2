/*
 * Turns the CPU cycles the host reports into 16-bit samples: Advance gathers cycles, and Render
 * converts them to a whole number of samples, carrying the remainder in m_nFraction. It mixes each
 * sample in NextSample and hands them to the sink in blocks of at most BLOCK_SAMPLES. Every setter
 * calls Render before changing anything, so cycles already counted are heard under the setting
 * that held while they ran. RestoreState reads SaveState's field order back into a separate object
 * and copies it over this one only after checking it.
 */
#include "plugins/sound/model/SoundSynth.h"

#include <algorithm>

namespace {

inline bool ValidIndex(int a_nIndex, int a_nCount)
{
    return a_nIndex >= 0 && a_nIndex < a_nCount;
}

} // namespace

void SoundSynth::SetCpuClock(int32_t a_nHz)
{
    Render();
    m_nCpuHz = a_nHz > 0 ? uint32_t(a_nHz) : 0;
    // The remainder is in units of the old clock and must stay below the new one, so it restarts
    // at 0.
    m_nFraction = 0;
    // The threshold Advance tests: at 8 MHz, 128 x 8000000 / 44100 = 23219; below 345 Hz the
    // quotient is 0 and becomes 1. With no clock, UINT64_MAX means Advance never reaches it.
    m_nBlockCycles = m_nCpuHz == 0 ? UINT64_MAX
                                   : std::max<uint64_t>(1, uint64_t(BLOCK_SAMPLES) * m_nCpuHz / SAMPLE_RATE);
}

void SoundSynth::EnableMain(bool a_bOn)
{
    Render();
    m_bMain = a_bOn;
}

void SoundSynth::EnableSub(bool a_bOn)
{
    Render();
    m_bSub = a_bOn;
}

void SoundSynth::SetVolume(int32_t a_nVolume)
{
    Render();
    m_nVolume = std::clamp(a_nVolume, 0, FULL_VOLUME);
}

void SoundSynth::EnableTone(int a_nTone, bool a_bOn)
{
    if (!ValidIndex(a_nTone, TONE_COUNT)) return;
    Render();
    m_tones[size_t(a_nTone)].Enable(a_bOn);
}

void SoundSynth::EnableToneOutput(int a_nTone, bool a_bOn)
{
    if (!ValidIndex(a_nTone, TONE_COUNT)) return;
    Render();
    m_tones[size_t(a_nTone)].EnableOutput(a_bOn);
}

void SoundSynth::SetToneFrequency(int a_nTone, int32_t a_nHz)
{
    if (!ValidIndex(a_nTone, TONE_COUNT)) return;
    Render();
    m_tones[size_t(a_nTone)].SetFrequency(a_nHz);
}

void SoundSynth::SetToneLevel(int a_nTone, int32_t a_nLevel)
{
    if (!ValidIndex(a_nTone, TONE_COUNT)) return;
    Render();
    m_tones[size_t(a_nTone)].SetLevel(a_nLevel);
}

void SoundSynth::EnableDac(int a_nDac, bool a_bOn)
{
    if (!ValidIndex(a_nDac, DAC_COUNT)) return;
    Render();
    m_dacOn[size_t(a_nDac)] = a_bOn;
}

void SoundSynth::SetDacLevel(int a_nDac, int32_t a_nLevel)
{
    if (!ValidIndex(a_nDac, DAC_COUNT)) return;
    Render();
    m_dacLevel[size_t(a_nDac)] = a_nLevel;
}

int16_t SoundSynth::NextSample()
{
    // The tones' timers run whether or not they are heard.
    int64_t mix = 0;
    for (SquareTone& tone : m_tones) mix += tone.Next(SAMPLE_RATE);
    // Cleared only after every tone's Next has run, so a tone gated off by the sub enable keeps
    // its phase moving.
    if (!m_bSub) mix = 0;
    for (int i = 0; i < DAC_COUNT; ++i)
        if (m_dacOn[size_t(i)]) mix += m_dacLevel[size_t(i)];
    if (!m_bMain) return 0;
    // The chip's levels are 32-bit values: a wild one saturates instead of wrapping.
    mix = std::clamp<int64_t>(mix, INT32_MIN, INT32_MAX);
    // DAC level 255 at volume 15 gives 255 x 8 x 15 / 15 = 2040; at volume 3 it gives 408.
    const int64_t value = mix * GAIN * m_nVolume / FULL_VOLUME;
    return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

void SoundSynth::Render()
{
    const uint64_t cycles = m_nPendingCycles;
    m_nPendingCycles = 0;
    // The pending cycles are taken even when the clock is 0, so cycles counted without a clock are
    // dropped.
    if (m_nCpuHz == 0 || cycles == 0) return;

    const uint64_t total = m_nFraction + cycles * SAMPLE_RATE;
    // At 1 MHz, 100 cycles from a zero remainder: total 4410000, 4 samples, remainder 410000
    // carried to the next call.
    uint64_t count = total / m_nCpuHz;
    m_nFraction = total % m_nCpuHz;

    int16_t block[BLOCK_SAMPLES];
    while (count > 0) {
        const size_t n = size_t(std::min<uint64_t>(count, BLOCK_SAMPLES));
        for (size_t i = 0; i < n; ++i) block[i] = NextSample();
        if (m_pSink != nullptr) m_pSink->Write(block, n);
        // Counted whether or not a sink is set.
        m_nSamples += n;
        count -= n;
    }
}

void SoundSynth::SaveState(ByteWriter& a_out) const
{
    a_out.Put<uint32_t>(m_nCpuHz);
    a_out.Put<uint64_t>(m_nBlockCycles);
    a_out.Put<uint64_t>(m_nPendingCycles);
    a_out.Put<uint64_t>(m_nFraction);
    a_out.Put<bool>(m_bMain);
    a_out.Put<bool>(m_bSub);
    a_out.Put<int32_t>(m_nVolume);
    for (const SquareTone& tone : m_tones) {
        a_out.Put<bool>(tone.IsEnabled());
        a_out.Put<bool>(tone.IsOutputEnabled());
        a_out.Put<uint32_t>(tone.Frequency());
        a_out.Put<int32_t>(tone.Level());
        a_out.Put<uint32_t>(tone.Phase());
    }
    for (size_t i = 0; i < DAC_COUNT; ++i) {
        a_out.Put<bool>(m_dacOn[i]);
        a_out.Put<int32_t>(m_dacLevel[i]);
    }
}

bool SoundSynth::RestoreState(ByteReader& a_in)
{
    // Filled as a fresh object that keeps the current sink, so a rejected state leaves this one
    // untouched.
    SoundSynth s(m_pSink);
    s.m_nCpuHz = a_in.Get<uint32_t>();
    s.m_nBlockCycles = a_in.Get<uint64_t>();
    s.m_nPendingCycles = a_in.Get<uint64_t>();
    s.m_nFraction = a_in.Get<uint64_t>();
    s.m_bMain = a_in.Get<bool>();
    s.m_bSub = a_in.Get<bool>();
    s.m_nVolume = a_in.Get<int32_t>();
    for (SquareTone& tone : s.m_tones) {
        tone.Enable(a_in.Get<bool>());
        tone.EnableOutput(a_in.Get<bool>());
        tone.SetFrequency(int32_t(a_in.Get<uint32_t>()));
        tone.SetLevel(a_in.Get<int32_t>());
        tone.SetPhase(a_in.Get<uint32_t>());
    }
    for (size_t i = 0; i < DAC_COUNT; ++i) {
        s.m_dacOn[i] = a_in.Get<bool>();
        s.m_dacLevel[i] = a_in.Get<int32_t>();
    }
    // What SetCpuClock and the sample loop keep true; bytes that break it were not saved here.
    const bool consistent =
        s.m_nBlockCycles != 0 && (s.m_nCpuHz == 0 || s.m_nFraction < s.m_nCpuHz) && s.m_nVolume >= 0 &&
        s.m_nVolume <= FULL_VOLUME &&
        std::all_of(s.m_tones.begin(), s.m_tones.end(), [](const SquareTone& t) { return t.Phase() < SAMPLE_RATE; });
    if (!a_in.Done() || !consistent) return false;
    // The pending cycles are rendered under the current settings before those settings are
    // replaced. The sample count is kept because the saved state does not hold it.
    Render();
    s.m_nSamples = m_nSamples;
    *this = s;
    return true;
}
