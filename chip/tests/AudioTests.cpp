// Audio: the routing table chosen by TMRCTL bit 7 and PWM_CTL, the DAC and second level
// registers by AudioMode, and PADF0's port functions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "chip/tests/ChipFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Adds mode selection to ChipFixture's powered-on chip; both writes go through Write, so their
// register effects and device calls happen as a program's stores would.
class AudioTest : public ChipFixture {
protected:
    // Sound on (TMRCTL bit 7), then PWM_CTL; the log keeps only what follows.
    void SelectMode(uint8_t pwm, bool soundOn = true)
    {
        Write(REG_TMRCTL, soundOn ? 0x80 : 0x00);
        Write(REG_PWM_CTL, pwm);
        devices.log.Clear();
    }
};

// One routing row: DIVIDER and TMRCTL are written first, then PWM_CTL, and mode and calls are what
// that last write must give.
struct RouteCase {
    const char* name;
    uint8_t tmrctl, pwm, divider;
    uint32_t mode;
    std::vector<std::string> calls;
};

class AudioRouting : public AudioTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(AudioRouting, PwmCtlWriteSwitchesTheSoundObjectsInOrder)
{
    const RouteCase& c = GetParam();
    // DIVIDER goes first because it changes the routing: Pwm00 and Pwm00Dac2 differ only in
    // DIVIDER 0x00 against 0x08, and the second turns Dac2 on and Tone0's output off.
    Write(REG_DIVIDER, c.divider);
    Write(REG_TMRCTL, c.tmrctl);
    // Cleared before PWM_CTL so the calls made by the DIVIDER and TMRCTL writes are not compared.
    devices.log.Clear();
    Write(REG_PWM_CTL, c.pwm);
    EXPECT_EQ(chip->Per.AudioMode, c.mode);
    EXPECT_THAT(Calls(), ElementsAreArray(c.calls));
    // Bit 0 of PWM_CTL reads as one: Pwm08 writes 0x0E and reads back 0x0F.
    EXPECT_EQ(m[REG_PWM_CTL], c.pwm | 0x01);
}

// Calls shared by several routing rows; Join splices them between each row's own calls.
const std::vector<std::string> D8_TONE = {"Dac2.Enable(0)", "Tone0.EnableOutput(1)"};

// Concatenates the parts in the given order, which matters because rows are checked with
// ElementsAreArray.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// SoundOff and Pwm12 touch only the two Sound enables; Pwm16 writes 0xF7, which gives the same
// mode as 0x16 once bits 0 and 5-7 drop out, yet its Tone1 calls come in the other order from
// Pwm14.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioRouting,
    ::testing::Values(
        RouteCase{"SoundOff", 0x00, 0x16, 0x00, 10, {"Sound.EnableSub(0)", "Sound.EnableMain(0)"}},
        RouteCase{"Pwm08", 0x80, 0x0E, 0x00, 2,
                  {"Sound.EnableMain(1)", "Sound.EnableSub(0)", "Dac0.Enable(0)", "Dac1.Enable(1)",
                   "Dac2.Enable(0)"}},
        RouteCase{"Pwm00", 0x80, 0x00, 0x00, 8,
                  Join({{"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(0)"}, D8_TONE,
                        {"Tone1.EnableOutput(0)", "Dac0.Enable(0)", "Dac1.Enable(1)"}})},
        RouteCase{"Pwm00Dac2", 0x80, 0x00, 0x08, 8,
                  {"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(0)", "Dac2.Enable(1)",
                   "Tone0.EnableOutput(0)", "Tone1.EnableOutput(0)", "Dac0.Enable(0)",
                   "Dac1.Enable(1)"}},
        RouteCase{"Pwm02", 0x80, 0x02, 0x00, 3,
                  Join({{"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(1)"}, D8_TONE,
                        {"Tone1.EnableOutput(0)", "Dac0.Enable(0)", "Dac1.Enable(1)"}})},
        RouteCase{"Pwm04", 0x80, 0x04, 0x00, 0,
                  {"Sound.EnableMain(1)", "Sound.EnableSub(0)", "Dac0.Enable(1)", "Dac1.Enable(1)",
                   "Dac2.Enable(0)"}},
        RouteCase{"Pwm06", 0x80, 0x06, 0x00, 1,
                  {"Sound.EnableMain(1)", "Sound.EnableSub(0)", "Dac0.Enable(1)", "Dac1.Enable(1)",
                   "Dac2.Enable(0)"}},
        RouteCase{"Pwm10", 0x80, 0x10, 0x00, 6,
                  Join({{"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(1)"}, D8_TONE,
                        {"Tone1.EnableOutput(0)", "Dac0.Enable(0)", "Dac1.Enable(1)"}})},
        RouteCase{"Pwm12", 0x80, 0x12, 0x00, 9, {"Sound.EnableMain(0)", "Sound.EnableSub(0)"}},
        RouteCase{"Pwm14", 0x80, 0x14, 0x00, 5,
                  Join({{"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(1)"}, D8_TONE,
                        {"Tone1.Enable(1)", "Tone1.EnableOutput(1)", "Dac0.Enable(0)",
                         "Dac1.Enable(1)"}})},
        RouteCase{"Pwm16", 0x80, 0xF7, 0x00, 4, // bits 0 and 5-7 do not route
                  Join({{"Sound.EnableMain(1)", "Sound.EnableSub(1)", "Tone0.Enable(1)"}, D8_TONE,
                        {"Tone1.EnableOutput(1)", "Tone1.Enable(1)", "Dac0.Enable(0)",
                         "Dac1.Enable(1)"}})}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

// One level row: the same value goes to DAC and then to 0x25, and each list holds only the calls
// of its own write.
struct LevelCase {
    const char* name;
    uint8_t pwm;
    bool soundOn;
    uint8_t value;
    std::vector<std::string> dacCalls;    // after writing DAC (0x1F)
    std::vector<std::string> secondCalls; // after writing 0x25
};

class AudioLevels : public AudioTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AudioLevels, FollowTheAudioMode)
{
    const LevelCase& c = GetParam();
    // Mode10 uses SelectMode with sound off, and then neither write reaches a device.
    SelectMode(c.pwm, c.soundOn);
    Write(REG_DAC, c.value);
    EXPECT_THAT(Calls(), ElementsAreArray(c.dacCalls));
    devices.log.Clear();
    Write(REG_DAC2, c.value);
    EXPECT_THAT(Calls(), ElementsAreArray(c.secondCalls));
    // Both registers keep the written byte in every mode, even where no call is made.
    EXPECT_EQ(m[REG_DAC], c.value);
    EXPECT_EQ(m[REG_DAC2], c.value);
}

// Magnitude 7 is sent as 28 on Dac0 and Dac1; Mode1Positive's 0x87 has bit 6 clear and gives +28.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioLevels,
    ::testing::Values(
        // 0x47: sign bit 6 set, magnitude 7.
        LevelCase{"Mode1", 0x06, true, 0x47, {"Dac0.SetLevel(-28,0)"}, {"Dac1.SetLevel(-28,0)"}},
        LevelCase{"Mode1Positive", 0x06, true, 0x87, {"Dac0.SetLevel(28,0)"}, {"Dac1.SetLevel(28,0)"}},
        LevelCase{"Mode4", 0x16, true, 0x47, {"Tone0.SetLevel(112)", "Tone1.SetLevel(64)"},
                  {"Dac1.SetLevel(-28,0)"}},
        LevelCase{"Mode5", 0x14, true, 0x47, {"Tone0.SetLevel(112)", "Tone1.SetLevel(64)"},
                  {"Dac1.SetLevel(-28,0)"}},
        LevelCase{"Mode0", 0x04, true, 0x47, {"Tone0.SetLevel(128)"}, {}},
        LevelCase{"Mode3", 0x02, true, 0x47, {"Tone0.SetLevel(128)"}, {"Dac1.SetLevel(-28,0)"}},
        LevelCase{"Mode6", 0x10, true, 0x47, {"Tone0.SetLevel(128)"}, {}},
        LevelCase{"Mode8", 0x00, true, 0xFF, {"Tone0.SetLevel(496)"}, {}},
        LevelCase{"Mode2", 0x08, true, 0x47, {}, {"Dac1.SetLevel(568,0)"}},
        LevelCase{"Mode9", 0x12, true, 0x47, {}, {}},
        LevelCase{"Mode10", 0x16, false, 0x47, {}, {}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, Padf0SetsBits6To3AndTellsTheSoundDeviceBits1To0)
{
    // 0x81 passes bits 1-0 = 1 to the sound device and 0x07 passes 3; the stored byte has bits 6-3
    // forced to one, so 0x07 reads 0x7F.
    Write(REG_PADF0, 0x81);
    Write(REG_PADF0, 0x07);
    EXPECT_EQ(m[REG_PADF0], 0x7F);
    EXPECT_THAT(Calls(), ElementsAre("Sound.SetPortFunction(1)", "Sound.SetPortFunction(3)"));
    // 0x80 | 0x78 = 0xF8: bit 7 stays as written and bits 2-0 stay clear, so only bits 6-3 are
    // forced.
    Write(REG_PADF0, 0x80);
    EXPECT_EQ(m[REG_PADF0], 0xF8);
}

} // namespace
