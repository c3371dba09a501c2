// ReadCpuOptions: the CPU option reader of the project file ($[CPUOption]$, option
// discipline).
//
//   EXOSC RC | XTAL       the external-oscillator kind: 1 for RC, 2 for a crystal (any
//                         letter case); another value leaves the kind unchanged
//   LCDUpdateFreq n       the LCD refresh rate, decimal; 0, a negative number or a
//                         non-number gives 15
#pragma once

#include <cstdint>
#include <string_view>

constexpr uint32_t EXTERNAL_OSCILLATOR_NONE = 0;
constexpr uint32_t EXTERNAL_OSCILLATOR_RC = 1;
constexpr uint32_t EXTERNAL_OSCILLATOR_XTAL = 2;
constexpr uint32_t DEFAULT_LCD_UPDATE_FREQ = 15;

struct CpuOptions {
    uint32_t ExternalOscillatorKind = EXTERNAL_OSCILLATOR_NONE;
    // Always 1 or more.
    uint32_t LcdUpdateFreq = DEFAULT_LCD_UPDATE_FREQ;
};

// False when the file cannot be opened (a_options keep their values). Otherwise the two
// options are set to their defaults, every $[CPUOption]$ section is read, and true.
bool ReadCpuOptions(const char* a_zPath, CpuOptions& a_options);
// The same over the project file's text as a project load read it.
void ReadCpuOptionsText(std::string_view a_text, CpuOptions& a_options);

// The value rule of LCDUpdateFreq: leading blanks, an optional sign and the digits that
// follow, as a signed decimal number (saturated to 32 bits); a text that does not begin
// with a number gives 0, and 0 or a negative number gives the default 15.
uint32_t LcdUpdateFreqValue(const char* a_zText);
