// Options in the states the known-state table does not show: the other branch of the
// combined rules, and the edge cases reached through real register writes on a chip
// after power-on reset.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "chip/Chip.h"
#include "project/VersionInfo.h"
#include "report/OptionReport.h"
#include "report/OptionText.h"

namespace {

class PoweredChip : public ::testing::Test {
protected:
    std::unique_ptr<Chip> chip = std::make_unique<Chip>();

    void SetUp() override { chip->PowerOnReset(); }

    // Stores the byte and then calls CommitWrite, after which derived fields such as Per.FCpu are
    // checked, unlike the direct writes of the variant table.
    void Write(uint32_t a_register, uint8_t a_value)
    {
        chip->ChipMemory[a_register] = a_value;
        chip->CommitWrite(a_register);
    }
    std::string Text(const char* a_name)
    {
        std::string text;
        // The name is streamed into the failure message; the text, empty on failure, is still
        // returned, so the caller's comparison fails too.
        EXPECT_TRUE(GetOptionText(*chip, a_name, text)) << a_name;
        return text;
    }
    std::string Expand(const std::string& a_template)
    {
        std::tm now{};
        // Window mode with a zeroed tm: the time only matters to the header placeholders, which
        // these templates do not use.
        return ExpandOptionReport(a_template, TakeOptionState(*chip), MakeVersionInfo(), REPORT_MODE_WINDOW, now);
    }
};

TEST_F(PoweredChip, FoscPlaceholderWithTheRcOscillatorOn)
{
    ASSERT_TRUE(chip->ChipMemory[REG_SYSTEM] & 0x04); // reset value 0x75
    // Covers a placeholder inside text, the name in capitals, an unknown name expanding to
    // nothing, and $$ becoming one dollar sign.
    EXPECT_EQ(Expand("x$fosc$y"), "x8.00MHz(On)y");
    EXPECT_EQ(Expand("$FOSC$"), "8.00MHz(On)");
    EXPECT_EQ(Expand("$nosuch$"), "");
    EXPECT_EQ(Expand("a$$b"), "a$b");
}

TEST_F(PoweredChip, OneMegahertzCpuClockUsesTheKiloForm)
{
    // 0x75 to 0x74 clears only bit 0; 8 MHz divided by 8 is exactly 1000000, which still uses the
    // KHz form because MHz starts above 1000000.
    Write(REG_SYSTEM, 0x74); // RC divided by 8
    ASSERT_EQ(chip->Per.FCpu, 1000000u);
    EXPECT_EQ(Text("fcpu"), "1000.00KHz(Fsys)");
    EXPECT_EQ(Text("fsys"), "1000.00KHz");
}

TEST_F(PoweredChip, SegmentPinsFollowPcseg)
{
    Write(REG_DIVIDER, 0xC0); // EL off, so PC6 and PC7 are plain pins
    // Only bit 0 is set, so only PC0 becomes a segment; PD keeps its port names.
    Write(REG_PCSEG, 0x01);
    EXPECT_EQ(Text("PC0x"), "SEG0");
    EXPECT_EQ(Text("PC1x"), "PC1");
    EXPECT_EQ(Text("PC7x"), "PC7");
    EXPECT_EQ(Text("PD3x"), "PD3");

    Write(REG_PCSEG, 0x40); // PD segment mask 0x0F
    EXPECT_EQ(Text("PC0x"), "PC0");
    EXPECT_EQ(Text("PD3x"), "SEG11");
    EXPECT_EQ(Text("PD4x"), "PD4");

    // The high nibble turns PD7 into SEG15 and gives PD3 back its port name.
    Write(REG_PCSEG, 0x80); // PD segment mask 0xF0
    EXPECT_EQ(Text("PD7x"), "SEG15");
    EXPECT_EQ(Text("PD3x"), "PD3");
}

TEST_F(PoweredChip, ElPinsAndElOption)
{
    Write(REG_PCSEG, 0x00);
    Write(REG_DIVIDER, 0xD0); // bit 4: EL on
    EXPECT_EQ(Text("PC6x"), "EL0");
    EXPECT_EQ(Text("PC7x"), "EL1");
    EXPECT_EQ(Text("PC5x"), "PC5");
    EXPECT_EQ(Text("EL"), "On");

    Write(REG_PCSEG, 0x20); // PCSEG bit 5 overrides: EL off, but PC6 and PC7 become segments
    EXPECT_EQ(Text("EL"), "Off");
    EXPECT_EQ(Text("PC6x"), "SEG6");

    // Back to both clear: EL reads Off and PC6 its port name again.
    Write(REG_PCSEG, 0x00);
    Write(REG_DIVIDER, 0xC0);
    EXPECT_EQ(Text("EL"), "Off");
    EXPECT_EQ(Text("PC6x"), "PC6");
}

TEST_F(PoweredChip, AudioTypeIsEmptyWithTheSoundOff)
{
    ASSERT_EQ(chip->Per.AudioMode, 10u); // TMRCTL bit 7 clear after reset
    // A known option whose text is empty still returns true, which sets it apart from an unknown
    // name; stale shows the output is cleared.
    std::string text = "stale";
    EXPECT_TRUE(GetOptionText(*chip, "AudioType", text));
    EXPECT_EQ(text, "");

    Write(REG_PWM_CTL, 0x00);
    // With PWM_CTL cleared and TMRCTL bit 7 set, the chip derives audio mode 8, read as Tone.
    Write(REG_TMRCTL, 0x80);
    ASSERT_EQ(chip->Per.AudioMode, 8u);
    EXPECT_EQ(Text("AudioType"), "Tone");
}

// One state change from the known defaults, and what one option then reads.
struct VariantCase {
    // Option to read; several names repeat with different states.
    const char* name;
    // The changes made before the lookup; no CommitWrite follows.
    std::function<void(Chip&)> set;
    // Exact text, empty for an option that writes nothing in that state.
    const char* expected;
};

// Each case runs on a freshly constructed Chip, neither reset nor in the known state, and its
// lambda writes registers and fields directly, so the text follows from the constructed state plus
// the lambda's values. WDT values 0xC0, 0xC1 and 0xC2 differ only in the low two bits and give
// Reserved, DIVOv and TMR1Ov; Reload 0x3FF shifted right by two gives Tmr0H FFH; zero LCD commons
// give a frame rate of 0 rather than a failed lookup.
const VariantCase VARIANTS[] = {
    {"fcpu", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x80; c.Per.FCpu = 32768; }, "32.77KHz(Fext)"},
    {"fosc", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x00; c.Per.RcOscHz = 8000000; }, "8.00MHz(Off)"},
    {"fosc", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x04; c.Per.RcOscHz = 1000; }, "1000Hz(On)"},
    {"helt", [](Chip& c) { c.Per.Halted = false; }, "Normal"},
    {"fextType", [](Chip& c) { c.Per.ExternalOscillatorKind = 0; }, "X'tal(--)"},
    {"fextType", [](Chip& c) { c.Per.ExternalOscillatorKind = 1; }, "X'tal(RC)"},
    {"fextType", [](Chip& c) { c.Per.ExternalOscillatorKind = 7; }, "X'tal"},
    {"fextWs", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x01; }, "Strong"},
    {"FsubSelect", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x00; }, "32KCLK"},
    {"PA0x", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x00; }, "PA0"},
    {"PA1x", [](Chip& c) { c.ChipMemory[REG_SYSTEM] = 0x00; }, "PA1"},
    {"WDTs", [](Chip& c) { c.ChipMemory[REG_WDT] = 0xC0; }, "Reserved"},
    {"WDTs", [](Chip& c) { c.ChipMemory[REG_WDT] = 0xC1; }, "DIVOv"},
    {"WDTs", [](Chip& c) { c.ChipMemory[REG_WDT] = 0xC2; }, "TMR1Ov"},
    {"TO", [](Chip& c) { c.ChipMemory[REG_WDT] = 0xC0; }, "No"},
    {"WDT", [](Chip& c) { c.Per.StickyWatchdog = false; }, "Off"},
    {"Tmr0s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xF0; }, "Fsub"},
    {"Tmr0s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xF1; }, "F4M"},
    {"Tmr0s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xF3; }, "F4M/4"},
    {"Tmr1s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xF0; }, "TMR0Ov"},
    {"Tmr1s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xF8; }, "F4M/32"},
    {"Tmr1s", [](Chip& c) { c.ChipMemory[REG_TMRCLK] = 0xFC; }, "F4M/4"},
    {"Tmr0", [](Chip& c) { c.Per.Timer0.Reload = 0x005; }, "  5H"},
    {"Tmr0H", [](Chip& c) { c.Per.Timer0.Reload = 0x3FF; }, "FFH"},
    {"LcdBIS", [](Chip& c) { c.ChipMemory[REG_LCD_CTL] = 0xF8; }, "1/3"},
    {"LCDHiDr", [](Chip& c) { c.ChipMemory[REG_LCD_CTL] = 0xF8; }, "Level 1"},
    {"LCDHiDr", [](Chip& c) { c.ChipMemory[REG_LCD_CTL] = 0xFB; }, "Level 4"},
    {"LCD_SA", [](Chip& c) { c.ChipMemory[REG_LCD_ADDR] = 0xFF; }, "1BE0H"},
    {"LCDFrame", [](Chip& c) { c.ChipMemory[REG_LCD_FRAME] = 0xFC; }, " CH"},
    {"LCDFrameRate", [](Chip& c) { c.Per.FSub = 32768; c.Per.LcdCommons = 4; c.ChipMemory[REG_LCD_FRAME] = 0x00; }, "512"},
    {"LCDFrameRate", [](Chip& c) { c.Per.LcdCommons = 0; }, "0"},
    {"PN", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x78; c.ChipMemory[REG_PWM_CTL] = 0xFF; }, "No"},
    {"PN", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x7A; c.ChipMemory[REG_PWM_CTL] = 0x11; }, "DAC"},
    {"PN", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x7A; c.ChipMemory[REG_PWM_CTL] = 0x01; }, "PN"},
    {"DAC", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0xF8; }, "Yes"},
    {"PB4x", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0xF8; }, "DAC"},
    {"PB3x", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x78; }, "PB3"},
    {"PB2x", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x78; }, "PB2"},
    {"PA7x", [](Chip& c) { c.ChipMemory[REG_PADF0] = 0x7C; }, "INT"},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 0; }, "1V"},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 2; }, "2V DAC"},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 4; }, "2M1V"},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 7; }, ""},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 9; }, "Reserved"},
    {"AudioType", [](Chip& c) { c.Per.AudioMode = 11; }, ""},
    {"AUD0L", [](Chip& c) { c.ChipMemory[REG_PWM_CTL] = 0x01; }, "ByPass"},
    {"AUD1L", [](Chip& c) { c.ChipMemory[REG_PWM_CTL] = 0x01; }, "ByPass"},
    {"AUD1L", [](Chip& c) { c.ChipMemory[REG_PWM_CTL] = 0xC1; }, "DIV"},
    {"Tone0", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xC0; }, "2KCLK"},
    {"Tone0", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xC4; }, "TMR0/2"},
    {"Tone0", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xCC; }, "VDD(1)"},
    {"DIVs", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xE3; }, "FSub/128"},
    {"DIVs", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xC0; }, "8KCLK"},
    {"DIVs", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xC2; }, "512CLK"},
    {"DIVs", [](Chip& c) { c.ChipMemory[REG_DIVIDER] = 0xC3; }, "1KCLK"},
    {"DACVolume", [](Chip& c) { c.ChipMemory[0x22] = 0xFF; }, " F"},
    {"AUD0", [](Chip& c) { c.Per.DacOut0 = 0xFF; }, "FFH"},
    {"SPBeg", [](Chip& c) { c.Cpu.StackBase = 0x05; }, "05H"},
    {"Bank", [](Chip& c) { c.ChipMemory[REG_BANK] = 0xF5; }, "F5H"},
};

TEST(OptionVariants, OtherBranchesOfTheRules)
{
    for (const VariantCase& v : VARIANTS) {
        // The trace names both option and expected text, since a name alone repeats across rows.
        SCOPED_TRACE(std::string(v.name) + " -> \"" + v.expected + "\"");
        // A new chip per case keeps one lambda's changes out of the next case.
        auto chip = std::make_unique<Chip>();
        v.set(*chip);
        // Preset to stale, so a match shows the text was replaced.
        std::string text = "stale";
        EXPECT_TRUE(GetOptionText(*chip, v.name, text));
        EXPECT_EQ(text, v.expected);
    }
}
} // namespace
