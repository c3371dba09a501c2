// NumberText: the assembler's reading of one number word, strict where the value-text
// routines are lenient: every character of the body must be a digit of the base, and the
// value must fit in 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zqasm {

// A word that begins with a digit. False with a message for a malformed word.
bool ReadNumberWord(std::string_view a_word, int64_t& a_value, std::string& a_error);

// Hexadecimal digits followed by H or h, at least one digit (FFH, c000h).
bool IsHexWord(std::string_view a_word);

} // namespace zqasm
