// The synthesis: tones by frequency and level, what silences them, DAC levels, the mix,
// and how cycles at a given FCpu turn into samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "plugins/sound/model/SoundSynth.h"
#include "plugins/sound/tests/SoundTestSupport.h"
#include "tests/DeviceStateChecks.h"

namespace {

// The sample rate that every sample count below is checked against.
constexpr uint32_t RATE = SoundSynth::SAMPLE_RATE;

// Each test gets a fresh synth writing into a sink that keeps every sample.
class Synth : public ::testing::Test {
protected:
    CaptureSink sink;
    SoundSynth synth{&sink};

    // Runs a_nCycles cycles in instruction-sized pieces of a_nPiece (and a last shorter
    // one), then renders what is left.
    void Run(uint64_t a_nCycles, int32_t a_nPiece = 3)
    {
        // The cycles are fed in equal pieces with the remainder last: 10 cycles at piece 3 go in
        // as 3, 3, 3 and 1. Render then flushes a part-filled block.
        for (uint64_t done = 0; done < a_nCycles; done += uint64_t(a_nPiece))
            synth.Advance(int32_t(std::min<uint64_t>(uint64_t(a_nPiece), a_nCycles - done)));
        synth.Render();
    }

    // Tone 0 sounding as the chip's routing leaves it in mode 3.
    void SoundTone(int32_t a_nHz, int32_t a_nLevel)
    {
        // Main, sub, the tone timer and the tone output must all be on; the silence cases show
        // that turning off any one of them mutes the tone.
        synth.EnableMain(true);
        synth.EnableSub(true);
        synth.EnableTone(0, true);
        synth.EnableToneOutput(0, true);
        synth.SetToneFrequency(0, a_nHz);
        synth.SetToneLevel(0, a_nLevel);
    }
};

struct ToneCase {
    uint32_t fcpu;
    int32_t hz;
    int32_t piece;
};

class SynthTone : public Synth, public ::testing::WithParamInterface<ToneCase> {};

// One second of cycles at the case's clock must give exactly RATE samples of a square wave that
// starts high. It should have two sign changes per tone cycle, with a rising-edge period of
// RATE/hz.
TEST_P(SynthTone, OneSecondHasTheTonesPeriodAndTwoCrossingsPerCycle)
{
    const ToneCase& c = GetParam();
    synth.SetCpuClock(int32_t(c.fcpu));
    SoundTone(c.hz, 496);
    Run(c.fcpu, c.piece);

    ASSERT_EQ(sink.samples.size(), RATE);
    // A margin of one allows for a half cycle cut off at the end of the second.
    EXPECT_NEAR(double(SignChanges(sink.samples).size()), 2.0 * c.hz, 1.0);
    EXPECT_NEAR(MeanPeriod(sink.samples), double(RATE) / c.hz, 0.01);
    // Starts high; the full swing is the level times the gain, either way.
    EXPECT_GT(sink.samples.front(), 0);
    EXPECT_EQ(*std::max_element(sink.samples.begin(), sink.samples.end()), 496 * SoundSynth::GAIN);
    EXPECT_EQ(*std::min_element(sink.samples.begin(), sink.samples.end()), -496 * SoundSynth::GAIN);
}

// The piece sizes do not divide the clocks, so each run ends with a shorter piece.
INSTANTIATE_TEST_SUITE_P(Synth, SynthTone,
                         ::testing::Values(ToneCase{1000000, 1000, 3}, ToneCase{32768, 440, 5},
                                           ToneCase{8000000, 2048, 7}, ToneCase{4000000, 15625, 4}));

struct SilenceCase {
    const char* name;
    std::function<void(SoundSynth&)> change; // applied to a sounding tone 0
};

class SynthSilence : public Synth, public ::testing::WithParamInterface<SilenceCase> {};

// 100000 cycles at 1 MHz is a tenth of a second, so RATE/10 samples, and each single change must
// leave all of them at zero.
TEST_P(SynthSilence, SilencesTheTone)
{
    synth.SetCpuClock(1000000);
    SoundTone(1000, 256);
    GetParam().change(synth);
    Run(100000);
    ASSERT_EQ(sink.samples.size(), RATE / 10);
    EXPECT_TRUE(std::all_of(sink.samples.begin(), sink.samples.end(), [](int16_t s) { return s == 0; }));
}

// Besides the switches, a zero frequency and a frequency of exactly half the sample rate also
// count as silent.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthSilence,
    ::testing::Values(SilenceCase{"LevelZero", [](SoundSynth& s) { s.SetToneLevel(0, 0); }},
                      SilenceCase{"TimerOff", [](SoundSynth& s) { s.EnableTone(0, false); }},
                      SilenceCase{"OutputOff", [](SoundSynth& s) { s.EnableToneOutput(0, false); }},
                      SilenceCase{"MainOff", [](SoundSynth& s) { s.EnableMain(false); }},
                      SilenceCase{"SubOff", [](SoundSynth& s) { s.EnableSub(false); }},
                      SilenceCase{"VolumeZero", [](SoundSynth& s) { s.SetVolume(0); }},
                      SilenceCase{"FrequencyZero", [](SoundSynth& s) { s.SetToneFrequency(0, 0); }},
                      SilenceCase{"AboveHalfTheRate", [](SoundSynth& s) { s.SetToneFrequency(0, RATE / 2); }}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

// At one cycle per sample, Run(100) yields 100 samples. Tone 0 has level 0, so any sound comes
// from tone 1: it stays silent with only its timer on, then peaks at 300 × GAIN once its output is
// enabled.
TEST_F(Synth, ToneOneSoundsOnlyOnceItsOutputIsOn)
{
    synth.SetCpuClock(RATE); // one cycle per sample
    SoundTone(1000, 0);
    synth.SetToneLevel(1, 300);
    synth.SetToneFrequency(1, 500);
    synth.EnableTone(1, true);
    Run(100);
    synth.EnableToneOutput(1, true);
    Run(100);
    ASSERT_EQ(sink.samples.size(), 200u);
    EXPECT_TRUE(std::all_of(sink.samples.begin(), sink.samples.begin() + 100, [](int16_t s) { return s == 0; }));
    EXPECT_EQ(*std::max_element(sink.samples.begin() + 100, sink.samples.end()), 300 * SoundSynth::GAIN);
}

struct DacCase {
    const char* name;
    std::function<void(SoundSynth&)> set;
    int32_t expected;
};

class SynthDac : public Synth, public ::testing::WithParamInterface<DacCase> {};

// Only main is enabled, so these cases show that DAC levels reach the output without the sub
// switch. With the default volume, a sample equals the summed enabled levels times 8.
TEST_P(SynthDac, LevelsAppearScaledAndMixed)
{
    synth.SetCpuClock(RATE);
    synth.EnableMain(true);
    GetParam().set(synth);
    Run(50);
    ASSERT_EQ(sink.samples.size(), 50u);
    const int32_t expected = GetParam().expected;
    // On failure the first sample is printed to show the level actually produced.
    EXPECT_TRUE(std::all_of(sink.samples.begin(), sink.samples.end(), [expected](int16_t s) { return s == expected; }))
        << sink.samples.front();
}

// Mixed sums to 100 + 200 + 300 = 600, so 4800. Volume 5 turns 300 into 800, a third of the 2400
// the default volume gives. A level of 1 << 30 clamps to INT16_MAX, and a level set without
// EnableDac gives 0.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthDac,
    ::testing::Values(
        DacCase{"Dac0Negative", [](SoundSynth& s) { s.EnableDac(0, true); s.SetDacLevel(0, -28); }, -28 * 8},
        DacCase{"Dac1Mode2", [](SoundSynth& s) { s.EnableDac(1, true); s.SetDacLevel(1, 568); }, 568 * 8},
        DacCase{"Dac2High", [](SoundSynth& s) { s.EnableDac(2, true); s.SetDacLevel(2, 0xFF); }, 0xFF * 8},
        DacCase{"Disabled", [](SoundSynth& s) { s.SetDacLevel(1, 568); }, 0},
        DacCase{"SubOffKeepsDacs", [](SoundSynth& s) { s.EnableDac(1, true); s.SetDacLevel(1, 100); s.EnableSub(false); },
                800},
        DacCase{"Mixed",
                [](SoundSynth& s) {
                    for (int i = 0; i < 3; ++i) {
                        s.EnableDac(i, true);
                        s.SetDacLevel(i, 100 * (i + 1));
                    }
                },
                600 * 8},
        DacCase{"Volume5", [](SoundSynth& s) { s.EnableDac(1, true); s.SetDacLevel(1, 300); s.SetVolume(5); }, 800},
        DacCase{"Saturates", [](SoundSynth& s) { s.EnableDac(0, true); s.SetDacLevel(0, 1 << 30); }, INT16_MAX},
        DacCase{"MainOff", [](SoundSynth& s) { s.EnableDac(0, true); s.SetDacLevel(0, 50); s.EnableMain(false); }, 0}),
    [](const ::testing::TestParamInfo<DacCase>& info) { return std::string(info.param.name); });

struct ClockCase {
    uint32_t fcpu;
    int32_t piece;
};

class SynthClock : public Synth, public ::testing::WithParamInterface<ClockCase> {};

// Whatever the clock and piece size, one second of cycles gives exactly RATE samples, and
// SamplesRendered agrees. A piece of 100000 at 8 MHz spans several blocks at once.
TEST_P(SynthClock, CyclesOfOneSecondGiveOneSecondOfSamples)
{
    synth.SetCpuClock(int32_t(GetParam().fcpu));
    Run(GetParam().fcpu, GetParam().piece);
    EXPECT_EQ(sink.samples.size(), RATE);
    EXPECT_EQ(synth.SamplesRendered(), RATE);
}

INSTANTIATE_TEST_SUITE_P(Synth, SynthClock,
                         ::testing::Values(ClockCase{32768, 1}, ClockCase{32768, 7}, ClockCase{1000000, 3},
                                           ClockCase{4000000, 5}, ClockCase{8000000, 7}, ClockCase{8000000, 100000}));

// 16384 cycles at 32768 Hz and 4000000 at 8 MHz are half a second each. The total is one second
// only if cycles before the change are counted at the old clock.
TEST_F(Synth, AClockChangeMapsTheCyclesAfterItAtTheNewRate)
{
    synth.SetCpuClock(32768);
    Run(16384, 1); // half a second
    synth.SetCpuClock(8000000);
    Run(4000000, 7); // another half
    EXPECT_EQ(sink.samples.size(), RATE);
}

// At two cycles per sample, 20 cycles are 10 samples, which is fewer than a block, so nothing is
// written yet. The level change after cycle 20 applies from sample 10 onwards: 10 samples at 100 ×
// 8, then 10 at 200 × 8.
TEST_F(Synth, ASettingTakesEffectAtItsOwnCycle)
{
    synth.SetCpuClock(RATE * 2); // two cycles per sample
    synth.EnableMain(true);
    synth.EnableDac(0, true);
    synth.SetDacLevel(0, 100);
    synth.Advance(20); // less than a block: nothing rendered yet
    EXPECT_TRUE(sink.samples.empty());
    synth.SetDacLevel(0, 200);
    synth.Advance(20);
    synth.Render();
    const std::vector<int16_t> expected = [] {
        std::vector<int16_t> v(10, 800);
        v.insert(v.end(), 10, 1600);
        return v;
    }();
    EXPECT_EQ(sink.samples, expected);
}

// Cycles given before any clock are dropped, not kept for later. Zero and negative counts add
// nothing, and a negative clock produces no samples.
TEST_F(Synth, NoClockOrNoCyclesMakeNoSamples)
{
    synth.Advance(1000000); // before the chip has told its clock
    synth.Render();
    synth.SetCpuClock(1000000);
    synth.Advance(0);
    synth.Advance(-5);
    synth.Render();
    EXPECT_TRUE(sink.samples.empty());
    synth.SetCpuClock(-1);
    synth.Advance(1000);
    synth.Render();
    EXPECT_TRUE(sink.samples.empty());
}

// At one cycle per sample, a full block is written by Advance alone, as soon as its last sample is
// due, with no call to Render.
TEST_F(Synth, BlocksAreRenderedAsCyclesComeIn)
{
    synth.SetCpuClock(RATE);
    synth.Advance(SoundSynth::BLOCK_SAMPLES - 1);
    EXPECT_EQ(sink.samples.size(), 0u);
    synth.Advance(1);
    EXPECT_EQ(sink.samples.size(), SoundSynth::BLOCK_SAMPLES);
}

} // namespace

// The state is saved with cycles short of a block still pending. The restored synth writes those
// pending samples plus everything after them, so its output must equal the tail of the original's.
TEST_F(Synth, ARestoredSynthesisGoesOnToTheSameSamples)
{
    synth.SetCpuClock(8000000);
    SoundTone(440, 300);
    synth.EnableDac(1, true);
    synth.SetDacLevel(1, 100);
    for (int i = 0; i < 12345; ++i) synth.Advance(3); // leaves cycles short of a block
    const std::vector<uint8_t> state = SavedState(synth);
    for (int i = 0; i < 40000; ++i) synth.Advance(5);
    synth.Render();

    CaptureSink restoredSink;
    SoundSynth restored(&restoredSink);
    ByteReader in(state.data(), state.size());
    ASSERT_TRUE(restored.RestoreState(in));
    // Saving the restored synth must give back the same bytes.
    EXPECT_EQ(SavedState(restored), state);
    for (int i = 0; i < 40000; ++i) restored.Advance(5);
    restored.Render();
    ASSERT_FALSE(restoredSink.samples.empty());
    ASSERT_LE(restoredSink.samples.size(), sink.samples.size());
    EXPECT_TRUE(std::equal(restoredSink.samples.begin(), restoredSink.samples.end(),
                           sink.samples.end() - long(restoredSink.samples.size())));
}

TEST_F(Synth, AStateThatDoesNotFitChangesNothing)
{
    synth.SetCpuClock(8000000);
    SoundTone(440, 300);
    const std::vector<uint8_t> state = SavedState(synth);
    std::vector<std::vector<uint8_t>> refused = CutAndLengthened(state);
    std::vector<uint8_t> loud = state;
    loud[4 + 8 + 8 + 8 + 2] = 99; // the volume, beyond 15
    refused.push_back(loud);
    // A second synth on its own clock is handed each refused state.
    SoundSynth other;
    other.SetCpuClock(1000000);
    ExpectEachRefused(other, refused);
}
