/*
 * Reads $[CPUOption]$ entries into CpuOptions. The file form reads the whole project file within
 * PROJECT_FILE_LIMIT and hands the text to the text form. The text form resets both options to
 * their defaults, then applies every entry of every occurrence of the section in file order, so a
 * later entry overrides an earlier one.
 */
#include "project/ReadCpuOptions.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/ProjectSections.h"
#include "utility/WholeFile.h"

uint32_t LcdUpdateFreqValue(const char* a_zText)
{
    // strtoll reads only a leading number: "20ms" gives 20, "abc" gives 0 and so 15, and
    // 99999999999 is clamped to INT32_MAX.
    long long value = std::strtoll(a_zText, nullptr, 10);
    if (value > INT32_MAX) value = INT32_MAX;
    // A rate of 0 or below means nothing: as a 32-bit pattern it would refresh the LCD
    // after every instruction.
    if (value <= 0) return DEFAULT_LCD_UPDATE_FREQ;
    return static_cast<uint32_t>(value);
}

bool ReadCpuOptions(const char* a_zPath, CpuOptions& a_options)
{
    std::string text;
    if (ReadWholeFile(a_zPath, PROJECT_FILE_LIMIT, text) != WholeFileStatus::Read) return false;
    ReadCpuOptionsText(text, a_options);
    return true;
}

void ReadCpuOptionsText(std::string_view a_text, CpuOptions& a_options)
{
    ProjectSectionReader reader;
    reader.OpenText(a_text);

    a_options.ExternalOscillatorKind = EXTERNAL_OSCILLATOR_NONE;
    a_options.LcdUpdateFreq = DEFAULT_LCD_UPDATE_FREQ;

    while (reader.FindSection("$[CPUOption]$")) {
        std::string line;
        while (reader.NextEntry(line)) {
            std::vector<std::string> tokens = SplitEntry(line);
            // Entries with fewer than two tokens carry no value and are passed over.
            if (tokens.size() < 2) continue;
            if (EqualsNoCase(tokens[0], "EXOSC")) {
                // Any other value leaves the kind as an earlier entry or the reset left it.
                if (EqualsNoCase(tokens[1], "RC")) a_options.ExternalOscillatorKind = EXTERNAL_OSCILLATOR_RC;
                else if (EqualsNoCase(tokens[1], "XTAL")) a_options.ExternalOscillatorKind = EXTERNAL_OSCILLATOR_XTAL;
            } else if (EqualsNoCase(tokens[0], "LCDUpdateFreq")) {
                a_options.LcdUpdateFreq = LcdUpdateFreqValue(tokens[1].c_str());
            }
        }
    }
}
