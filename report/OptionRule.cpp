#include "report/OptionRule.h"

#include <cstdio>

#include "report/FrequencyText.h"

namespace {

uint32_t FieldOf(const OptionRule& a_rule, const OptionState& a_state)
{
    return (a_state[a_rule.source] >> a_rule.shift) & a_rule.mask;
}

} // namespace

void WriteFixed(const OptionRule& a_rule, const OptionState&, std::string& a_text)
{
    a_text += a_rule.text;
}

void WriteBit(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    a_text += a_rule.words[((a_state[a_rule.source] >> a_rule.shift) & 1) ? 0 : 1];
}

void WriteField(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    // A value beyond the word list (a mode the chip does not have) writes nothing.
    const uint32_t value = FieldOf(a_rule, a_state);
    if (value < a_rule.wordCount) a_text += a_rule.words[value];
}

void WriteNumber(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    // The forms are this program's own ("%2XH", "%3XH", "%02XH", "%d"), each taking one
    // unsigned number; the "%d" values are small counts.
    char number[32];
    std::snprintf(number, sizeof number, a_rule.text, unsigned(FieldOf(a_rule, a_state)));
    a_text += number;
}

void WriteFrequency(const OptionRule& a_rule, const OptionState& a_state, std::string& a_text)
{
    a_text += FrequencyText(a_state[a_rule.source]);
}
