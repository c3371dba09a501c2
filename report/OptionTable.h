// The option table: the 195 options the report templates can name as $Name$, in table
// order, each a name bound to its rule. Names are matched without regard to letter case.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "report/OptionRule.h"

// The longest name a placeholder (and so an option) can have.
constexpr std::size_t MAX_OPTION_NAME = 127;

struct OptionEntry {
    const char* name;
    OptionRule rule;
};

std::span<const OptionEntry> OptionTable();

// The option named a_name (letter case ignored), or nullptr.
const OptionEntry* FindOption(std::string_view a_name);
