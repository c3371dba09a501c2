/*
 * Defines the report's 195 options as one constant table and finds options in it by name. Each
 * entry pairs the name a template uses with an OptionRule built by the makers in OptionRule.h. The
 * rule names the source value and bits it reads and the words or printf form it writes. The word
 * sets here belong to this table only: a Bit rule takes a set's first word for 1 and its second
 * for 0, and a Field rule indexes its set by the field's value. FindOption scans the table in
 * order with an ASCII compare that ignores case and returns the first match.
 */
#include "report/OptionTable.h"

#include <iterator>

namespace {

// Port A's pin types are in PATYP (0x03), the register that holds them; PAWK (0x02) holds
// the wake-up enables and feeds the WakeUp row only.
constexpr uint8_t PA_TYPE_REGISTER = REG_PATYP;

// SRC_HALTED is 1 while the chip is halted, so helt reads "Sleep" then and "Normal" otherwise.
constexpr const char* HALT_STATE[] = {"Sleep", "Normal"};
// For fextWs, bit 0 of the SYSTEM register: 1 gives "Strong", 0 gives "Weak".
constexpr const char* CRYSTAL_DRIVE[] = {"Strong", "Weak"};
// FsubSelect reads SYSTEM bit 1, the same bit as fextOn, PA1x and PA0x, so these four always
// change together; with the bit set they read "Fext", "On", "XO" and "XI".
constexpr const char* SUB_CLOCK[] = {"Fext", "32KCLK"};
// Indexed by the low two bits of WDT; with mask 3 every value 0 to 3 has a word, and 0 shows
// "Reserved".
constexpr const char* WDT_SOURCES[] = {"Reserved", "DIVOv", "TMR1Ov", "LCDOv"};
// Tmr0s reads TMRCLK bits 0-1 and Tmr1s reads bits 2-3, each a value 0 to 3 with a word in its
// set; TMRCLK 0x06 gives Tmr0s "F4M/32" and Tmr1s "Fsub/32".
constexpr const char* TIMER0_SOURCES[] = {"Fsub", "F4M", "F4M/32", "F4M/4"};
constexpr const char* TIMER1_SOURCES[] = {"TMR0Ov", "Fsub/32", "F4M/32", "F4M/4"};
// LCD_CTL bit 2 set gives "1/4", clear gives "1/3".
constexpr const char* LCD_BIAS[] = {"1/4", "1/3"};
// LCDHiDr takes the low two bits of LCD_CTL, so a value of 2 reads "Level 3".
constexpr const char* LCD_DRIVE[] = {"Level 1", "Level 2", "Level 3", "Level 4"};
// Modes 7 and 10 (sound off) have no name.
constexpr const char* AUDIO_TYPES[] = {"1V", "2V", "2V DAC", "1M1V", "2M1V", "2M", "1M", "", "Tone", "Reserved", ""};
// PWM_CTL bit 5 set gives "TMR0"; AUD1L reads the two bits above it, 6 and 7, as a value 0 to 3
// into AUD1_LEVEL.
constexpr const char* AUD0_LEVEL[] = {"TMR0", "ByPass"};
// Tone0 reads DIVIDER bits 2-3: a DIVIDER of 0x08 gives 2 and so "VSS(0)".
constexpr const char* TONE0_SOURCES[] = {"2KCLK", "TMR0/2", "VSS(0)", "VDD(1)"};
constexpr const char* AUD1_LEVEL[] = {"ByPass", "TMR0", "TMR1", "DIV"};
constexpr const char* PA0_FUNCTION[] = {"XI", "PA0"};
constexpr const char* PA1_FUNCTION[] = {"XO", "PA1"};
// PA7x reads PADF0 bit 2, PB3x bit 1 and PB2x bit 0. PB2x shares bit 0 with PP, and PB4x shares
// bit 7 with DAC, so each pair always flips together.
constexpr const char* PA7_FUNCTION[] = {"INT", "PA7"};
constexpr const char* PB2_FUNCTION[] = {"PP", "PB2"};
constexpr const char* PB3_FUNCTION[] = {"PN", "PB3"};
constexpr const char* PB4_FUNCTION[] = {"DAC", "PB4"};

// A mask that keeps every bit, for values shown whole; with shift 0 the rule reads the source
// value unchanged.
constexpr uint32_t ALL = 0xFFFFFFFFu;

// Rows stay in the order OptionTable hands them out. Names must differ even when case is ignored,
// because FindOption stops at the first match and would hide a later twin. Tmr0L, Tmr0H and Tmr0
// split one reload value. For 0x2A5, Tmr0L is 0x2A5 AND 3 = 1, shown " 1H". Tmr0H is (0x2A5 >> 2)
// AND 0xFF = 0xA9, shown "A9H", and Tmr0 shows "2A5H". NoText rows are names a template may use
// that write empty text. AudioType masks with ALL, so a mode past the eleventh word writes
// nothing.
constexpr OptionEntry OPTIONS[] = {
    // Clocks
    {"fosc", Computed(WriteFosc)},
    {"fsys", Frequency(SRC_FHIGH)},
    {"fcpu", Computed(WriteFcpu)},
    {"helt", Bit(SRC_HALTED, 0, HALT_STATE)},
    {"fextType", Computed(WriteExternalOscillator)},
    {"fextWs", Bit(REG_SYSTEM, 0, CRYSTAL_DRIVE)},
    {"fextOn", Bit(REG_SYSTEM, 1, ON_OFF)},
    {"FsubSelect", Bit(REG_SYSTEM, 1, SUB_CLOCK)},
    // Watchdog
    {"WDTs", Field(REG_WDT, 0, 3, WDT_SOURCES)},
    {"WDT", Bit(SRC_STICKY_WATCHDOG, 0, ON_OFF)},
    {"TO", Bit(REG_WDT, 4, YES_NO)},
    // Interrupt enables and requests
    {"IERLCD", Bit(REG_IER, 6, BIT_DIGIT)},
    {"IERIntX", Bit(REG_IER, 5, BIT_DIGIT)},
    {"IERPA", Bit(REG_IER, 4, BIT_DIGIT)},
    {"IERTmr2", Bit(REG_IER, 3, BIT_DIGIT)},
    {"IERTmr0", Bit(REG_IER, 1, BIT_DIGIT)},
    {"IERDiv", Bit(REG_IER, 0, BIT_DIGIT)},
    {"IERTmr1", Bit(REG_IER, 2, BIT_DIGIT)},
    {"IERTMR3", Bit(REG_IER, 7, BIT_DIGIT)},
    {"IFRLCD", Bit(REG_ISR, 6, BIT_DIGIT)},
    {"IFRIntX", Bit(REG_ISR, 5, BIT_DIGIT)},
    {"IFRPA", Bit(REG_ISR, 4, BIT_DIGIT)},
    {"IFRTmr2", Bit(REG_ISR, 3, BIT_DIGIT)},
    {"IFRTmr0", Bit(REG_ISR, 1, BIT_DIGIT)},
    {"IFRDiv", Bit(REG_ISR, 0, BIT_DIGIT)},
    {"IFRTmr1", Bit(REG_ISR, 2, BIT_DIGIT)},
    {"IFRTMR3", Bit(REG_ISR, 7, BIT_DIGIT)},
    // Timers (the chip has no timers 2 and 3)
    {"Tmr0s", Field(REG_TMRCLK, 0, 3, TIMER0_SOURCES)},
    {"Tmr0On", Bit(REG_TMRCTL, 0, ON_OFF)},
    {"Tmr0L", Number(SRC_TIMER0_RELOAD, 0, 3, "%2XH")},
    {"Tmr0H", Number(SRC_TIMER0_RELOAD, 2, 0xFF, "%2XH")},
    {"Tmr0", Number(SRC_TIMER0_RELOAD, 0, ALL, "%3XH")},
    {"Tmr1s", Field(REG_TMRCLK, 2, 3, TIMER1_SOURCES)},
    {"Tmr1On", Bit(REG_TMRCTL, 1, ON_OFF)},
    {"Tmr1L", Number(SRC_TIMER1_RELOAD, 0, 3, "%2XH")},
    {"Tmr1H", Number(SRC_TIMER1_RELOAD, 2, 0xFF, "%2XH")},
    {"Tmr1", Number(SRC_TIMER1_RELOAD, 0, ALL, "%3XH")},
    {"Tmr2s", NoText()},
    {"Tmr2On", NoText()},
    {"Tmr2", NoText()},
    {"Tmr3s", NoText()},
    {"Tmr3On", NoText()},
    {"Tmr3", NoText()},
    // LCD
    {"LcdOn", Bit(REG_TMRCTL, 4, ON_OFF)},
    {"LcdCom", Number(SRC_LCD_COMMONS, 0, ALL, "%d")},
    {"Lcdseg", Number(SRC_LCD_SEGMENTS, 0, ALL, "%d")},
    {"LcdBIS", Bit(REG_LCD_CTL, 2, LCD_BIAS)},
    {"LCD_SA", Computed(WriteLcdStartAddress)},
    {"LcdLBRS", NoText()},
    {"LCDHiDr", Field(REG_LCD_CTL, 0, 3, LCD_DRIVE)},
    {"LCDClock", Computed(WriteLcdClock)},
    {"LCDFrame", Number(REG_LCD_FRAME, 0, 0x0F, "%2XH")},
    {"LCDFrameRate", Computed(WriteLcdFrameRate)},
    {"LcdLBR", NoText()},
    // Sound
    {"PP", Bit(REG_PADF0, 0, YES_NO)},
    {"PN", Computed(WritePnFunction)},
    {"DAC", Bit(REG_PADF0, 7, YES_NO)},
    {"SoundOn", Bit(REG_TMRCTL, 7, ON_OFF)},
    {"AudioType", Field(SRC_AUDIO_MODE, 0, ALL, AUDIO_TYPES)},
    {"PWMMode", NoText()},
    {"AUD0L", Bit(REG_PWM_CTL, 5, AUD0_LEVEL)},
    {"Tone0", Field(REG_DIVIDER, 2, 3, TONE0_SOURCES)},
    {"AUD0", Number(SRC_DAC_OUT0, 0, ALL, "%2XH")},
    {"AUD1", Number(SRC_DAC_OUT1, 0, ALL, "%2XH")},
    {"DACVolume", Number(REG_DAC_VOLUME, 4, ALL, "%2X")},
    {"AUD1L", Field(REG_PWM_CTL, 6, 3, AUD1_LEVEL)},
    // Base timer, IR, EL
    {"DIVs", Computed(WriteDividerSource)},
    {"IR", NoText()},
    {"EL", Computed(WriteElOutput)},
    // Port A
    {"PA7x", Bit(REG_PADF0, 2, PA7_FUNCTION)},
    {"PA4x", Fixed("PA4")},
    {"PA1x", Bit(REG_SYSTEM, 1, PA1_FUNCTION)},
    {"PA0x", Bit(REG_SYSTEM, 1, PA0_FUNCTION)},
    {"PA7IO", Bit(REG_PAIO, 7, DIRECTION)},
    {"PA6IO", Bit(REG_PAIO, 6, DIRECTION)},
    {"PA5IO", Bit(REG_PAIO, 5, DIRECTION)},
    {"PA4IO", Bit(REG_PAIO, 4, DIRECTION)},
    {"PA3IO", Bit(REG_PAIO, 3, DIRECTION)},
    {"PA2IO", Bit(REG_PAIO, 2, DIRECTION)},
    {"PA1IO", Bit(REG_PAIO, 1, DIRECTION)},
    {"PA0IO", Bit(REG_PAIO, 0, DIRECTION)},
    {"PA7Type", Bit(PA_TYPE_REGISTER, 7, PIN_TYPE)},
    {"PA6Type", Bit(PA_TYPE_REGISTER, 6, PIN_TYPE)},
    {"PA5Type", Bit(PA_TYPE_REGISTER, 5, PIN_TYPE)},
    {"PA4Type", Bit(PA_TYPE_REGISTER, 4, PIN_TYPE)},
    {"PA3Type", Bit(PA_TYPE_REGISTER, 3, PIN_TYPE)},
    {"PA2Type", Bit(PA_TYPE_REGISTER, 2, PIN_TYPE)},
    {"PA1Type", Bit(PA_TYPE_REGISTER, 1, PIN_TYPE)},
    {"PA0Type", Bit(PA_TYPE_REGISTER, 0, PIN_TYPE)},
    {"PA7Data", Bit(REG_PA, 7, BIT_DIGIT)},
    {"PA6Data", Bit(REG_PA, 6, BIT_DIGIT)},
    {"PA5Data", Bit(REG_PA, 5, BIT_DIGIT)},
    {"PA4Data", Bit(REG_PA, 4, BIT_DIGIT)},
    {"PA3Data", Bit(REG_PA, 3, BIT_DIGIT)},
    {"PA2Data", Bit(REG_PA, 2, BIT_DIGIT)},
    {"PA1Data", Bit(REG_PA, 1, BIT_DIGIT)},
    {"PA0Data", Bit(REG_PA, 0, BIT_DIGIT)},
    {"PA7PullHi", Bit(SRC_PA_LATCH, 7, YES_NO)},
    {"PA6PullHi", Bit(SRC_PA_LATCH, 6, YES_NO)},
    {"PA5PullHi", Bit(SRC_PA_LATCH, 5, YES_NO)},
    {"PA4PullHi", Bit(SRC_PA_LATCH, 4, YES_NO)},
    {"PA3PullHi", Bit(SRC_PA_LATCH, 3, YES_NO)},
    {"PA2PullHi", Bit(SRC_PA_LATCH, 2, YES_NO)},
    {"PA1PullHi", Bit(SRC_PA_LATCH, 1, YES_NO)},
    {"PA0PullHi", Bit(SRC_PA_LATCH, 0, YES_NO)},
    {"PA7WakeUp", Bit(REG_PAWK, 7, YES_NO)},
    {"PA6WakeUp", Bit(REG_PAWK, 6, YES_NO)},
    {"PA5WakeUp", Bit(REG_PAWK, 5, YES_NO)},
    {"PA4WakeUp", Bit(REG_PAWK, 4, YES_NO)},
    {"PA3WakeUp", Bit(REG_PAWK, 3, YES_NO)},
    {"PA2WakeUp", Bit(REG_PAWK, 2, YES_NO)},
    {"PA1WakeUp", Bit(REG_PAWK, 1, YES_NO)},
    {"PA0WakeUp", Bit(REG_PAWK, 0, YES_NO)},
    // Port B
    {"PB4x", Bit(REG_PADF0, 7, PB4_FUNCTION)},
    {"PB3x", Bit(REG_PADF0, 1, PB3_FUNCTION)},
    {"PB2x", Bit(REG_PADF0, 0, PB2_FUNCTION)},
    {"PB1x", Fixed("PB1")},
    {"PB0x", Fixed("PB0")},
    {"PB4Type", Bit(REG_PBTYP, 4, PIN_TYPE)},
    {"PB3Type", Bit(REG_PBTYP, 3, PIN_TYPE)},
    {"PB2Type", Bit(REG_PBTYP, 2, PIN_TYPE)},
    {"PB1Type", Bit(REG_PBTYP, 1, PIN_TYPE)},
    {"PB0Type", Bit(REG_PBTYP, 0, PIN_TYPE)},
    {"PB4Data", Bit(REG_PB, 4, BIT_DIGIT)},
    {"PB3Data", Bit(REG_PB, 3, BIT_DIGIT)},
    {"PB2Data", Bit(REG_PB, 2, BIT_DIGIT)},
    {"PB1Data", Bit(REG_PB, 1, BIT_DIGIT)},
    {"PB0Data", Bit(REG_PB, 0, BIT_DIGIT)},
    // Port C
    {"PC7x", Computed(WritePortCPin, 7)},
    {"PC6x", Computed(WritePortCPin, 6)},
    {"PC5x", Computed(WritePortCPin, 5)},
    {"PC4x", Computed(WritePortCPin, 4)},
    {"PC3x", Computed(WritePortCPin, 3)},
    {"PC2x", Computed(WritePortCPin, 2)},
    {"PC1x", Computed(WritePortCPin, 1)},
    {"PC0x", Computed(WritePortCPin, 0)},
    {"PC7IO", Bit(REG_PCIO, 7, DIRECTION)},
    {"PC6IO", Bit(REG_PCIO, 6, DIRECTION)},
    {"PC5IO", Bit(REG_PCIO, 5, DIRECTION)},
    {"PC4IO", Bit(REG_PCIO, 4, DIRECTION)},
    {"PC3IO", Bit(REG_PCIO, 3, DIRECTION)},
    {"PC2IO", Bit(REG_PCIO, 2, DIRECTION)},
    {"PC1IO", Bit(REG_PCIO, 1, DIRECTION)},
    {"PC0IO", Bit(REG_PCIO, 0, DIRECTION)},
    {"PC7Data", Bit(REG_PC, 7, BIT_DIGIT)},
    {"PC6Data", Bit(REG_PC, 6, BIT_DIGIT)},
    {"PC5Data", Bit(REG_PC, 5, BIT_DIGIT)},
    {"PC4Data", Bit(REG_PC, 4, BIT_DIGIT)},
    {"PC3Data", Bit(REG_PC, 3, BIT_DIGIT)},
    {"PC2Data", Bit(REG_PC, 2, BIT_DIGIT)},
    {"PC1Data", Bit(REG_PC, 1, BIT_DIGIT)},
    {"PC0Data", Bit(REG_PC, 0, BIT_DIGIT)},
    {"PC7PullHi", Bit(SRC_PC_LATCH, 7, YES_NO)},
    {"PC6PullHi", Bit(SRC_PC_LATCH, 6, YES_NO)},
    {"PC5PullHi", Bit(SRC_PC_LATCH, 5, YES_NO)},
    {"PC4PullHi", Bit(SRC_PC_LATCH, 4, YES_NO)},
    {"PC3PullHi", Bit(SRC_PC_LATCH, 3, YES_NO)},
    {"PC2PullHi", Bit(SRC_PC_LATCH, 2, YES_NO)},
    {"PC1PullHi", Bit(SRC_PC_LATCH, 1, YES_NO)},
    {"PC0PullHi", Bit(SRC_PC_LATCH, 0, YES_NO)},
    // Port D
    {"PD7x", Computed(WritePortDPin, 7)},
    {"PD6x", Computed(WritePortDPin, 6)},
    {"PD5x", Computed(WritePortDPin, 5)},
    {"PD4x", Computed(WritePortDPin, 4)},
    {"PD3x", Computed(WritePortDPin, 3)},
    {"PD2x", Computed(WritePortDPin, 2)},
    {"PD1x", Computed(WritePortDPin, 1)},
    {"PD0x", Computed(WritePortDPin, 0)},
    {"PD7IO", Bit(REG_PDIO, 7, DIRECTION)},
    {"PD6IO", Bit(REG_PDIO, 6, DIRECTION)},
    {"PD5IO", Bit(REG_PDIO, 5, DIRECTION)},
    {"PD4IO", Bit(REG_PDIO, 4, DIRECTION)},
    {"PD3IO", Bit(REG_PDIO, 3, DIRECTION)},
    {"PD2IO", Bit(REG_PDIO, 2, DIRECTION)},
    {"PD1IO", Bit(REG_PDIO, 1, DIRECTION)},
    {"PD0IO", Bit(REG_PDIO, 0, DIRECTION)},
    {"PD7Data", Bit(REG_PD, 7, BIT_DIGIT)},
    {"PD6Data", Bit(REG_PD, 6, BIT_DIGIT)},
    {"PD5Data", Bit(REG_PD, 5, BIT_DIGIT)},
    {"PD4Data", Bit(REG_PD, 4, BIT_DIGIT)},
    {"PD3Data", Bit(REG_PD, 3, BIT_DIGIT)},
    {"PD2Data", Bit(REG_PD, 2, BIT_DIGIT)},
    {"PD1Data", Bit(REG_PD, 1, BIT_DIGIT)},
    {"PD0Data", Bit(REG_PD, 0, BIT_DIGIT)},
    {"PD7PullHi", Bit(SRC_PD_LATCH, 7, YES_NO)},
    {"PD6PullHi", Bit(SRC_PD_LATCH, 6, YES_NO)},
    {"PD5PullHi", Bit(SRC_PD_LATCH, 5, YES_NO)},
    {"PD4PullHi", Bit(SRC_PD_LATCH, 4, YES_NO)},
    {"PD3PullHi", Bit(SRC_PD_LATCH, 3, YES_NO)},
    {"PD2PullHi", Bit(SRC_PD_LATCH, 2, YES_NO)},
    {"PD1PullHi", Bit(SRC_PD_LATCH, 1, YES_NO)},
    {"PD0PullHi", Bit(SRC_PD_LATCH, 0, YES_NO)},
    // Stack and bank
    {"SPBeg", Number(SRC_STACK_BASE, 0, ALL, "%02XH")},
    {"SPend", Number(SRC_LOWEST_SP, 0, ALL, "%02XH")},
    {"Bank", Number(REG_BANK, 0, ALL, "%02XH")},
};

// Keeps the table in step with the count of 195 that the header states; adding or removing an
// option must change both.
static_assert(std::size(OPTIONS) == 195);

// ASCII only: option names are ASCII, and the result must not depend on the user's locale.
constexpr char AsciiLower(char a_c)
{
    // Only 'A' to 'Z' change, so 'Q' becomes 'q' while digits, '_' and bytes above 127 pass
    // through unchanged.
    return a_c >= 'A' && a_c <= 'Z' ? char(a_c - 'A' + 'a') : a_c;
}

// Walks both names together. It returns false as soon as the right name ends early or a pair of
// letters differs after lowering, so "Tmr0s" against "Tmr0" fails at the 's'.
bool SameNameIgnoringCase(std::string_view a_left, const char* a_zRight)
{
    for (char left : a_left) {
        if (*a_zRight == '\0' || AsciiLower(left) != AsciiLower(*a_zRight)) return false;
        ++a_zRight;
    }
    // A shorter left name that is a prefix does not match either: "tmr0" against "Tmr0L" ends with
    // 'L' still waiting, so it gives false.
    return *a_zRight == '\0';
}

} // namespace

// Gives callers the whole table in order without copying it; the span views static storage and
// stays valid for the program's whole run.
std::span<const OptionEntry> OptionTable()
{
    return OPTIONS;
}

const OptionEntry* FindOption(std::string_view a_name)
{
    // No table name is longer than MAX_OPTION_NAME (127), so a longer name is refused before any
    // compare.
    if (a_name.size() > MAX_OPTION_NAME) return nullptr;
    // A linear scan over the 195 entries; the first entry whose name matches is the one returned.
    for (const OptionEntry& entry : OPTIONS) {
        if (SameNameIgnoringCase(a_name, entry.name)) return &entry;
    }
    return nullptr;
}
