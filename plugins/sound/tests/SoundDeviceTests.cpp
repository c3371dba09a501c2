// The device object through its interface tables, with a stand-in audio output: the
// objects it hands the host, the one message without an output, recording into the
// project's WAV file, the logged problems, and the run state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/sound/SoundDevice.h"
#include "plugins/sound/tests/SoundTestSupport.h"
#include "project/HostLog.h"
#include "project/MessageList.h"
#include "project/tests/TestFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The info-level message the device logs at each project load when it has no audio output.
const MessageEntry NO_OUTPUT = {SIMIO_LOG_INFO, "[Sound]No audio output device: the sound is not played."};

// What the stand-in output was told; it outlives the device.
struct OutputRecord {
    // The ring the device opened the output with; it stays null when Open was refused.
    SampleRing* ring = nullptr;
    uint32_t rate = 0;
    bool paused = false;
    int closed = 0;
};

// An IAudioOutput whose Open succeeds only when a_bPresent is set. It writes everything it is told
// into an OutputRecord owned by the test.
class StandInOutput final : public IAudioOutput {
public:
    StandInOutput(bool a_bPresent, OutputRecord& a_record) : m_bPresent(a_bPresent), m_record(a_record) {}
    bool Open(SampleRing& a_ring, uint32_t a_nRate) override
    {
        if (!m_bPresent) return false;
        m_record.ring = &a_ring;
        m_record.rate = a_nRate;
        return true;
    }
    void SetPaused(bool a_bPaused) override { m_record.paused = a_bPaused; }
    void Close() override { ++m_record.closed; }

private:
    bool m_bPresent;
    OutputRecord& m_record;
};

class Device : public ::testing::Test {
protected:
    // Builds the device with the test's log and output, then binds two timers and three channels
    // through the interface, so tones[i] and dacs[i] address the device's own objects.
    void Make(bool a_bOutput)
    {
        device = std::make_unique<SoundDevice>(log.Interface(), std::make_unique<StandInOutput>(a_bOutput, output));
        sound = device->Sound();
        config = device->Config();
        for (ISimIOSoundTimer*& t : tones) SIMIO_CALL(sound, BindTimer, &t);
        for (ISimIOSoundChannel*& c : dacs) SIMIO_CALL(sound, BindChannel, &c, 1);
    }
    // Pops whatever the device has pushed so far, up to RING_SAMPLES. It needs Make(true), since
    // output.ring stays null otherwise.
    std::vector<int16_t> Queued()
    {
        std::vector<int16_t> samples(SoundDevice::RING_SAMPLES);
        samples.resize(output.ring->Pop(samples.data(), samples.size()));
        return samples;
    }
    // Every call rewrites the same p.prj, with a LoadFile section ahead of the Aurix30 section
    // under test.
    std::string Project(const std::string& a_strSection)
    {
        return folder.Write("p.prj", "$[LoadFile]$\nimage.bin 0 0\n$[Aurix30]$\n" + a_strSection);
    }

    TestFolder folder;
    MessageList messages;
    HostLog log{messages};
    OutputRecord output;
    std::unique_ptr<SoundDevice> device;
    ISimIOSound* sound = nullptr;
    ISimIOConfig* config = nullptr;
    ISimIOSoundTimer* tones[2] = {};
    ISimIOSoundChannel* dacs[3] = {};
};

TEST_F(Device, WithoutAnAudioOutputSaysSoAtEachLoadAndStillRecords)
{
    Make(false);
    // Said where the load report keeps it: each load begins with an empty message list.
    EXPECT_THAT(messages.Entries(), IsEmpty());
    // Each LoadConfig logs NO_OUTPUT once; clearing the list between loads shows that the second
    // load repeats it.
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, Project("wav=other.wav\n").c_str())));
    EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT));
    messages.Clear();
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, Project("wav=quiet.wav\n").c_str())));
    EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT));
    SIMIO_CALL(sound, SetCpuClock, 1000000);
    SIMIO_CALL(sound, EnableMain, 1);
    SIMIO_CALL(dacs[0], Enable, 1);
    SIMIO_CALL(dacs[0], SetLevel, 10, 0);
    SIMIO_CALL(sound, SetRunning, 1);
    for (int i = 0; i < 10000; ++i) SIMIO_CALL(sound, AdvanceCycles, 10);
    SIMIO_CALL(sound, SetRunning, 0);
    device.reset();
    EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT));
    // 10000 x 10 = 100000 cycles at 1 MHz give 100000 x 44100 / 1000000 = 4410 samples, each DAC
    // level 10 x GAIN 8 = 80. They go to quiet.wav, the file named by the second load.
    EXPECT_EQ(ReadWav(folder.At("quiet.wav")).samples, std::vector<int16_t>(4410, 80));
}

TEST_F(Device, WithAnAudioOutputPlaysThroughTheRingWithoutAWord)
{
    Make(true);
    ASSERT_NE(output.ring, nullptr);
    EXPECT_EQ(output.rate, SoundSynth::SAMPLE_RATE);
    SIMIO_CALL(sound, SetCpuClock, 44100);
    SIMIO_CALL(sound, EnableMain, 1);
    SIMIO_CALL(dacs[2], Enable, 1);
    SIMIO_CALL(dacs[2], SetLevel, 0xFF, 0);
    // With the clock at the sample rate, one cycle is one sample. The 300 cycles pass the
    // 128-cycle block, and Render turns all of them into samples, not just one block.
    SIMIO_CALL(sound, AdvanceCycles, 300);
    SIMIO_CALL(sound, ResetLevel, 15);
    EXPECT_EQ(Queued(), std::vector<int16_t>(300, 0xFF * 8));
    // Faster than real time: the ring keeps what fits, the rest is dropped.
    SIMIO_CALL(sound, AdvanceCycles, 44100);
    // 44100 samples arrive at once, more than the ring holds, so it fills to RING_SAMPLES and
    // drops the rest.
    EXPECT_EQ(Queued().size(), SoundDevice::RING_SAMPLES);
    device.reset();
    EXPECT_EQ(output.closed, 1);
    EXPECT_THAT(messages.Entries(), IsEmpty());
}

TEST_F(Device, HandsTheHostItsOwnObjectsForTheFirstTwoTimersAndThreeChannels)
{
    ISimIOSoundTimer hostTimer = {nullptr};
    ISimIOSoundChannel hostChannel = {nullptr};
    ISimIOSoundTimer* timers[3] = {&hostTimer, &hostTimer, &hostTimer};
    ISimIOSoundChannel* channels[4] = {&hostChannel, &hostChannel, &hostChannel, &hostChannel};
    device = std::make_unique<SoundDevice>(nullptr, nullptr);
    sound = device->Sound();
    for (ISimIOSoundTimer*& t : timers) EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, BindTimer, &t)));
    for (ISimIOSoundChannel*& c : channels) EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, BindChannel, &c, 1)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, BindTimer, nullptr)));

    // Only the first two timer slots and the first three channel slots get the device's objects;
    // the slots beyond keep what the host put there.
    EXPECT_NE(timers[0], &hostTimer);
    EXPECT_NE(timers[1], &hostTimer);
    EXPECT_NE(timers[0], timers[1]);
    EXPECT_EQ(timers[2], &hostTimer);
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_NE(channels[1], channels[2]);
    EXPECT_NE(channels[0], &hostChannel);
    EXPECT_EQ(channels[3], &hostChannel);

    // Each answers for its own kind only.
    void* out = nullptr;
    // A timer answers the id (0x2000, 1, 0) and a channel answers (0, 0, 0), each with itself. A
    // refused query sets out to null.
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(timers[1], QueryInterface, SimIOMakeId(0x2000, 1, 0), &out)));
    EXPECT_EQ(out, timers[1]);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(channels[2], QueryInterface, SimIOMakeId(0, 0, 0), &out)));
    EXPECT_EQ(out, channels[2]);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(channels[2], QueryInterface, SimIOMakeId(0x2000, 1, 0), &out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(timers[0], Enable, 1)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(timers[0], Reserved6, 0)));
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(channels[0], Reserved4, 0)));

    // The device's own interfaces lead to each other.
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, QueryInterface, SimIOMakeId(4, 2, 0), &out)));
    // Id (4, 2, 0) leads from the sound interface to the config one, and (6, 3, 0) leads back; (6,
    // 2, 0) is refused.
    EXPECT_EQ(out, device->Config());
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(device->Config(), QueryInterface, SimIOMakeId(6, 3, 0), &out)));
    EXPECT_EQ(out, sound);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(sound, QueryInterface, SimIOMakeId(6, 2, 0), &out)));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(sound, Reserved8, 0)));
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(device->Config(), CheckChip, "RK5120")));
}

TEST_F(Device, EachObjectDrivesItsOwnChannel)
{
    Make(true);
    SIMIO_CALL(sound, SetCpuClock, 2000000);
    SIMIO_CALL(sound, EnableMain, 1);
    SIMIO_CALL(sound, EnableSub, 1);
    // Tone 1 between 0 and twice its level, lifted by DAC 2; the other three stay off.
    SIMIO_CALL(tones[1], Enable, 1);
    SIMIO_CALL(tones[1], EnableOutput, 1);
    SIMIO_CALL(tones[1], SetFrequency, 1000);
    SIMIO_CALL(tones[1], SetLevel, 100);
    SIMIO_CALL(dacs[2], Enable, 1);
    SIMIO_CALL(dacs[2], SetLevel, 100, 0);
    // Tone 0 and DAC 0 get levels but are never enabled, so they must not appear in the mix.
    SIMIO_CALL(tones[0], SetLevel, 400);
    SIMIO_CALL(dacs[0], SetLevel, 50, 0);
    // 20000 x 4 = 80000 cycles at 2 MHz is 40 ms: 80000 x 44100 / 2000000 = 1764 samples exactly.
    for (int i = 0; i < 20000; ++i) SIMIO_CALL(sound, AdvanceCycles, 4); // 40 ms
    // Cycles below one block (128 x 2000000 / 44100 = 5804) stay pending until Render is called.
    device->Synth().Render(); // the last part block
    const std::vector<int16_t> samples = Queued();
    ASSERT_EQ(samples.size(), 1764u);
    // Tone 1 gives -100 to +100 per sample and DAC 2 adds 100, so the mix spans 0..200; times GAIN
    // 8 that is 0..1600, centred on 800.
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 1600);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), 0);
    std::vector<int16_t> centred;
    for (int16_t s : samples) centred.push_back(int16_t(s - 800));
    EXPECT_NEAR(MeanPeriod(centred), 44.1, 0.05);
}

TEST_F(Device, RecordsIntoTheProjectsWavFileUntilTheNextLoad)
{
    Make(false);
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, Project("wav = take.wav\n").c_str())));
    SIMIO_CALL(sound, SetCpuClock, 44100);
    SIMIO_CALL(sound, EnableMain, 1);
    SIMIO_CALL(dacs[1], Enable, 1);
    SIMIO_CALL(dacs[1], SetLevel, -3, 0);
    SIMIO_CALL(sound, AdvanceCycles, 1000);
    // A stop makes the file valid so far, still open.
    SIMIO_CALL(sound, SetRunning, 0);
    WavContents w = ReadWav(folder.At("take.wav"));
    ExpectValidWav(w, 44100);
    // 1000 cycles at 44100 Hz make 1000 samples of -3 x 8 = -24.
    EXPECT_EQ(w.samples, std::vector<int16_t>(1000, -24));

    SIMIO_CALL(sound, AdvanceCycles, 5); // less than a block: the next load renders it
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, Project("").c_str())));
    w = ReadWav(folder.At("take.wav"));
    ExpectValidWav(w, 44100);
    // The load renders the 5 pending cycles into take.wav before the file is given up.
    EXPECT_EQ(w.samples.size(), 1005u);
    // The empty section names no file, so these samples reach no WAV file and the size stays 1005.
    SIMIO_CALL(sound, AdvanceCycles, 1000);
    device.reset();
    EXPECT_EQ(ReadWav(folder.At("take.wav")).samples.size(), 1005u);
    EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT, NO_OUTPUT));
}

// One badly written Aurix30 section and the exact error it must log.
struct ProblemCase {
    const char* name;
    const char* section;
    const char* message; // after "[Sound]"; %s: the test folder
};

class DeviceProblem : public Device, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(DeviceProblem, IsLoggedAsAnError)
{
    Make(true);
    const ProblemCase& c = GetParam();
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, Project(c.section).c_str())));
    char expected[512];
    // The expected text carries the full path: the test folder's path takes the place of %s.
    std::snprintf(expected, sizeof expected, c.message, folder.Path().c_str());
    EXPECT_THAT(messages.Entries(), ElementsAre(MessageEntry{SIMIO_LOG_ERROR, std::string("[Sound]") + expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Device, DeviceProblem,
    ::testing::Values(ProblemCase{"UnknownEntry", "volume 3\n", "volume 3 : unknown entry, using wav=<file>"},
                      ProblemCase{"NoFileName", "wav =\n", "wav = : no file name, using wav=<file>"},
                      ProblemCase{"FileCannotBeMade", "wav=no/such/a.wav\n",
                                  "Can't write the sound file %s/no/such/a.wav."}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST_F(Device, AProjectThatCannotBeOpenedIsFalseWithoutAWord)
{
    Make(true);
    // none.prj is never written, so the load fails and logs nothing.
    EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, folder.At("none.prj").c_str())));
    EXPECT_THAT(messages.Entries(), IsEmpty());
}

TEST_F(Device, ARunStartsWithoutStaleSamplesAndItsStopPausesTheOutput)
{
    Make(true);
    SIMIO_CALL(sound, SetCpuClock, 44100);
    SIMIO_CALL(sound, EnableMain, 1);
    SIMIO_CALL(dacs[0], Enable, 1);
    SIMIO_CALL(dacs[0], SetLevel, 1, 0);
    SIMIO_CALL(sound, AdvanceCycles, 200); // single steps before the run
    // The 200 cycles before this call were rendered at once, because they passed the 128-cycle
    // block, yet the ring is empty once the run starts.
    SIMIO_CALL(sound, SetRunning, 1);
    EXPECT_FALSE(output.paused);
    EXPECT_EQ(output.ring->Available(), 0u);
    // 2 x 8 = 16. The setter first renders pending cycles under level 1, and there are none.
    SIMIO_CALL(dacs[0], SetLevel, 2, 0);
    SIMIO_CALL(sound, AdvanceCycles, 3);
    SIMIO_CALL(sound, SetRunning, 0); // renders what the run made
    EXPECT_TRUE(output.paused);
    // Only the run's 3 cycles remain, as 3 samples of 16.
    EXPECT_EQ(Queued(), std::vector<int16_t>(3, 16));
}

} // namespace
