// The options whose text combines several chip values.
#include <cstdio>

#include "report/FrequencyText.h"
#include "report/OptionRule.h"

namespace {

// Shifts the chosen state word right by a_bit and keeps the lowest bit.
bool BitSet(const OptionState& a_state, uint32_t a_source, uint32_t a_bit)
{
    return (a_state[a_source] >> a_bit) & 1;
}

// Appends the value in decimal. 16 characters hold any int with its sign.
void AppendDecimal(std::string& a_text, uint32_t a_value)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(a_value));
    a_text += number;
}

} // namespace

void WriteFosc(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    a_text += FrequencyText(a_state[SRC_RC_OSC_HZ]);
    a_text += BitSet(a_state, REG_SYSTEM, 2) ? "(On)" : "(Off)";
}

void WriteFcpu(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    a_text += FrequencyText(a_state[SRC_FCPU]);
    a_text += BitSet(a_state, REG_SYSTEM, 7) ? "(Fext)" : "(Fsys)";
}

void WriteExternalOscillator(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    static constexpr const char* KINDS[] = {"(--)", "(RC)", "(X'tal)"};
    a_text += "X'tal";
    const uint32_t kind = a_state[SRC_EXT_OSC_KIND];
    // Kinds 0 to 2 get their suffix. Any other value leaves just "X'tal".
    if (kind < 3) a_text += KINDS[kind];
}

void WriteLcdStartAddress(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    char number[16];
    // Only the low 5 bits count, in steps of 32. A field of 3 gives 0x1800 + 0x60, written
    // "1860H", and the largest, 31, gives "1BE0H".
    std::snprintf(number, sizeof number, "%XH", unsigned(0x1800 + 32 * (a_state[REG_LCD_ADDR] & 0x1F)));
    a_text += number;
}

void WriteLcdClock(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    AppendDecimal(a_text, a_state[SRC_FSUB] / 16);
}

void WriteLcdFrameRate(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    // The chip never has 0 commons, but a value read while it changes must not divide by 0.
    const uint32_t commons = a_state[SRC_LCD_COMMONS];
    // Each integer division truncates. For example, FSUB 32768 with 4 commons and a frame field of
    // 3 gives 32768 / 4 / 4 / 16 = 128.
    const uint32_t rate = commons == 0 ? 0 : a_state[SRC_FSUB] / commons / ((a_state[REG_LCD_FRAME] & 0x0F) + 1) / 16;
    AppendDecimal(a_text, rate);
}

void WritePnFunction(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    // With REG_PADF0 bit 1 clear the text is "No", whatever the PWM bit holds.
    if (!BitSet(a_state, REG_PADF0, 1)) {
        a_text += "No";
    } else {
        a_text += BitSet(a_state, REG_PWM_CTL, 4) ? "DAC" : "PN";
    }
}

void WriteDividerSource(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    static constexpr const char* RATES[] = {"8KCLK", "16KCLK", "512CLK", "1KCLK"};
    const uint32_t divider = a_state[REG_DIVIDER];
    // Bit 5 takes priority over the low two bits that pick the rate.
    a_text += (divider & 0x20) ? "FSub/128" : RATES[divider & 3];
}

void WriteElOutput(const OptionRule&, const OptionState& a_state, std::string& a_text)
{
    // REG_PCSEG bit 5 forces "Off" before the divider bit is looked at.
    if (BitSet(a_state, REG_PCSEG, 5)) {
        a_text += "Off";
    } else {
        a_text += BitSet(a_state, REG_DIVIDER, 4) ? "On" : "Off";
    }
}

void WritePortCPin(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    // The rule's shift is the pin number. The segment mask wins first, and pins from 6 up become
    // EL pins when divider bit 4 is set, so pin 6 gives "EL0".
    const uint32_t pin = a_rule.shift;
    if (BitSet(a_state, SRC_PC_SEG_MASK, pin)) {
        a_text += "SEG";
        AppendDecimal(a_text, pin);
    } else if (pin >= 6 && BitSet(a_state, REG_DIVIDER, 4)) {
        a_text += "EL";
        AppendDecimal(a_text, pin - 6);
    } else {
        a_text += "PC";
        AppendDecimal(a_text, pin);
    }
}

void WritePortDPin(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    const uint32_t pin = a_rule.shift;
    if (BitSet(a_state, SRC_PD_SEG_MASK, pin)) {
        a_text += "SEG";
        // Port D segments are numbered from 8, so pin 0 shows as "SEG8".
        AppendDecimal(a_text, pin + 8);
    } else {
        a_text += "PD";
        AppendDecimal(a_text, pin);
    }
}
