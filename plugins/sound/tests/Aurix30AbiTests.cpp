// "Aurix30.dll" as the host binds it: loaded by full path, set up with the host's own log,
// its objects put in the chip's sound links as start-up does, and driven by the chip's
// register logic and peripheral clocking. The library runs inside a Qt application, as
// in the debugger and the headless runner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <algorithm>
#include <memory>

#include "chip/Chip.h"
#include "cpu/PeripheralClock.h"
#include "plugins/sound/tests/SoundTestSupport.h"
#include "cpu/Machine.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "project/tests/TestFolder.h"
#include "tests/RecordingNotifier.h"
#include "host/HostObject.h"
#include "host/IOApiClassLibLoad.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

const MessageEntry NO_OUTPUT = {SIMIO_LOG_INFO, "[Sound]No audio output device: the sound is not played."};

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "sound_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
}

class Aurix30 : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ASSERT_TRUE(library.Load(AURIX30_PATH));
        const SimIOHostInfo info = host.MakeHostInfo(nullptr, 7);
        ASSERT_TRUE(SIMIO_TRUE(library.Setup()(&info)));
        void* object = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(library.CreateSoundObject()(&object, 0, 1)));
        void* out = nullptr;
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(static_cast<ISimIOUnknown*>(object), QueryInterface, SimIOMakeId(4, 2, 0), &out)));
        config = static_cast<ISimIOConfig*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, QueryInterface, SimIOMakeId(6, 3, 0), &out)));
        sound = static_cast<ISimIOSound*>(out);
        ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, CheckChip, "RK5120")));
    }
    void TearDown() override
    {
        if (chip) chip->Devices = DeviceLinks{};
        if (library.UnSetup() != nullptr) {
            EXPECT_TRUE(SIMIO_TRUE(library.UnSetup()()));
        }
    }

    // The chip with the device in its sound links, as start-up leaves them, powered on.
    void Bind()
    {
        chip = std::make_unique<Chip>();
        chip->Devices.Sound = sound;
        for (ISimIOSoundTimer*& t : chip->Devices.SoundTimer) ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, BindTimer, &t)));
        for (ISimIOSoundChannel*& c : chip->Devices.SoundChannel)
            ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(sound, BindChannel, &c, 1)));
        chip->PowerOnReset();
    }
    void Write(uint32_t a_address, uint8_t a_value) { ASSERT_TRUE(chip->WriteByte(a_address, a_value)); }
    // Instructions of 4 cycles until a_nCycles have passed.
    void Run(uint32_t a_nCycles)
    {
        for (uint32_t done = 0; done < a_nCycles; done += 4) AdvancePeripherals(*chip, 4);
    }

    MessageList messages;
    HostObject host{messages};
    IOApiClassLibLoad library;
    ISimIOConfig* config = nullptr;
    ISimIOSound* sound = nullptr;
    std::unique_ptr<Chip> chip;
};

TEST_F(Aurix30, AToneTheProgramSetsUpIsRecordedAtItsPitch)
{
    TestFolder folder;
    const std::string project = folder.Write("tone.prj", "$[Aurix30]$\nwav=tone.wav\nvolume 3\n");
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, project.c_str())));
    EXPECT_THAT(messages.Entries(),
                Contains(MessageEntry{SIMIO_LOG_ERROR, "[Sound]volume 3 : unknown entry, using wav=<file>"}));
    Bind();

    // At reset the CPU runs at 1 MHz (SYSTEM 75H). Timer 0 from FRc / 4 = 1 MHz with reload
    // 524 gives tone 0 1000000 / (1024 - 524) / 2 = 1000 Hz; PWM_CTL 02H routes it (mode
    // 3) and DAC FFH sets its level to 31 x 16.
    Write(REG_DIVIDER, 0x04); // tone 0 from timer 0
    Write(REG_TMRCLK, 0x03);
    Write(REG_TMR0H, 0x00);
    Write(REG_TMR0L, 0x83);
    Write(REG_TMRCTL, 0x80); // sound on
    Write(REG_PWM_CTL, 0x02);
    Write(REG_DAC, 0xFF);
    Run(1000000);
    Write(REG_PWM_CTL, 0x12); // mode 9: both enables off
    Run(250000);

    ASSERT_TRUE(SIMIO_TRUE(library.UnSetup()()));
    const WavContents w = ReadWav(folder.At("tone.wav"));
    ExpectValidWav(w, 44100);
    ASSERT_EQ(w.samples.size(), 44100u + 11025u);
    const std::vector<int16_t> tone(w.samples.begin(), w.samples.begin() + 44100);
    EXPECT_NEAR(double(SignChanges(tone).size()), 2000.0, 1.0);
    EXPECT_NEAR(MeanPeriod(tone), 44.1, 0.01);
    EXPECT_EQ(*std::max_element(tone.begin(), tone.end()), 496 * 8);
    EXPECT_TRUE(std::all_of(w.samples.begin() + 44100, w.samples.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(Aurix30, TheSecondDacLevelOfMode2IsRecorded)
{
    TestFolder folder;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, folder.Write("dac.prj", "$[Aurix30]$\nwav dac.wav\n").c_str())));
    Bind();
    Write(REG_TMRCTL, 0x80);
    Write(REG_PWM_CTL, 0x08); // mode 2: DAC 1 alone
    Write(REG_DAC2, 0x10);    // level 10H x 8
    Run(10000);
    Write(REG_DAC2, 0x20);
    Run(10000);
    ASSERT_TRUE(SIMIO_TRUE(library.UnSetup()()));
    std::vector<int16_t> expected(441, 0x10 * 8 * 8);
    expected.insert(expected.end(), 441, 0x20 * 8 * 8);
    EXPECT_EQ(ReadWav(folder.At("dac.wav")).samples, expected);
}

TEST_F(Aurix30, WithoutAnAudioDeviceItStartsAndSaysSoAtTheProjectLoad)
{
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has an audio output";
    EXPECT_THAT(messages.Entries(), ::testing::IsEmpty());
    TestFolder folder;
    EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, folder.Write("quiet.prj", "; nothing\n").c_str())));
    Bind();
    Write(REG_TMRCTL, 0x80);
    Run(100000);
    ASSERT_TRUE(SIMIO_TRUE(library.UnSetup()()));
    EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT));
}

TEST_F(Aurix30, TheProjectLoadReportSaysThereIsNoAudioDevice)
{
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "this machine has an audio output";
    Machine machine;
    RecordingNotifier notifier;
    NoProjectViews views;
    ProjectLoader loader(machine, messages, notifier, views);
    DeviceConfigs configs{};
    configs[SLOT_SOUND] = config;
    loader.SetDeviceConfigs(configs);
    TestFolder folder;
    const std::string project = folder.Write("quiet.prj", "; no sections\n");
    for (int load = 0; load < 2; ++load) {
        messages.Add(SIMIO_LOG_ERROR, "from before the load");
        ASSERT_TRUE(loader.LoadProject(project));
        EXPECT_THAT(messages.Entries(), ElementsAre(NO_OUTPUT)) << load;
    }
}

} // namespace
