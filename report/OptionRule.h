// OptionRule: how one option of the report turns chip values into text. A rule is a writer
// and its parameters; the makers below give the option table the shape of the option list:
//
//   Bit(REG_TMRCTL, 0, ON_OFF)          bit 0 of TMRCTL: "On" when set, "Off" when clear
//   Field(REG_WDT, 0, 3, WDT_SOURCES)   (WDT >> 0) AND 3 picks a word
//   Number(REG_BANK, 0, 0xFF, "%02XH")  a printf form of (value >> shift) AND mask
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "report/OptionState.h"

struct OptionRule;
using OptionWriter = void (*)(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text);

struct OptionRule {
    OptionWriter write = nullptr;       // nullptr: the option writes nothing
    uint8_t source = 0;                 // OptionSource
    uint8_t shift = 0;                  // the bit, or where a field starts
    uint32_t mask = 0;                  // a field's mask after the shift
    const char* text = nullptr;         // a fixed text, or a printf form
    const char* const* words = nullptr; // for Bit: {set, clear}; for Field: by value
    uint32_t wordCount = 0;
};

// ---- word sets (a bit's first word is for 1) -------------------------------------------
inline constexpr const char* ON_OFF[] = {"On", "Off"};
inline constexpr const char* YES_NO[] = {"Yes", "No"};
inline constexpr const char* BIT_DIGIT[] = {"1", "0"};
inline constexpr const char* DIRECTION[] = {"Input", "Output"};
inline constexpr const char* PIN_TYPE[] = {"C-MOS", "N-MOS"};

// ---- writers -------------------------------------------------------------------------------
void WriteFixed(const OptionRule&, const OptionState&, std::string&);
void WriteBit(const OptionRule&, const OptionState&, std::string&);
void WriteField(const OptionRule&, const OptionState&, std::string&);
void WriteNumber(const OptionRule&, const OptionState&, std::string&);
void WriteFrequency(const OptionRule&, const OptionState&, std::string&);
// Writers of the options whose text mixes several values.
void WriteFosc(const OptionRule&, const OptionState&, std::string&);
void WriteFcpu(const OptionRule&, const OptionState&, std::string&);
void WriteExternalOscillator(const OptionRule&, const OptionState&, std::string&);
void WriteLcdStartAddress(const OptionRule&, const OptionState&, std::string&);
void WriteLcdClock(const OptionRule&, const OptionState&, std::string&);
void WriteLcdFrameRate(const OptionRule&, const OptionState&, std::string&);
void WritePnFunction(const OptionRule&, const OptionState&, std::string&);
void WriteDividerSource(const OptionRule&, const OptionState&, std::string&);
void WriteElOutput(const OptionRule&, const OptionState&, std::string&);
void WritePortCPin(const OptionRule&, const OptionState&, std::string&);
void WritePortDPin(const OptionRule&, const OptionState&, std::string&);

// ---- makers ----------------------------------------------------------------------------------
constexpr OptionRule NoText() { return {}; }

constexpr OptionRule Fixed(const char* a_text)
{
    return {WriteFixed, 0, 0, 0, a_text, nullptr, 0};
}

constexpr OptionRule Bit(uint8_t a_source, uint8_t a_bit, const char* const (&a_words)[2])
{
    return {WriteBit, a_source, a_bit, 1, nullptr, a_words, 2};
}

template <std::size_t N>
constexpr OptionRule Field(uint8_t a_source, uint8_t a_shift, uint32_t a_mask, const char* const (&a_words)[N])
{
    return {WriteField, a_source, a_shift, a_mask, nullptr, a_words, uint32_t(N)};
}

constexpr OptionRule Number(uint8_t a_source, uint8_t a_shift, uint32_t a_mask, const char* a_form)
{
    return {WriteNumber, a_source, a_shift, a_mask, a_form, nullptr, 0};
}

constexpr OptionRule Frequency(uint8_t a_source)
{
    return {WriteFrequency, a_source, 0, 0, nullptr, nullptr, 0};
}

// A rule whose writer knows its sources; a_shift passes a pin number where one is needed.
constexpr OptionRule Computed(OptionWriter a_write, uint8_t a_shift = 0)
{
    return {a_write, 0, a_shift, 0, nullptr, nullptr, 0};
}
