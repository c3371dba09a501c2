// The option lookup alone: the text of one named option for the chip's current state.
#pragma once

#include <string>
#include <string_view>

#include "chip/Chip.h"
#include "report/OptionState.h"

// True with the option's text (empty for the options that write nothing) when a_name is
// an option name, letter case ignored; false with an empty text otherwise.
bool GetOptionText(const Chip& a_chip, std::string_view a_name, std::string& a_text);
bool GetOptionText(const OptionState& a_state, std::string_view a_name, std::string& a_text);
