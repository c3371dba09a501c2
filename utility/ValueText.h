// Value texts: the number forms the assembler writes and the debugger reads back.
// The last character names the base: H hexadecimal, O octal, B binary, a digit decimal
// (case does not matter). Refused texts throw LException / LRegExpException.
#pragma once

#include <cstdint>

// A text in one of the four forms. The decimal form reads up to the text's NUL.
int32_t StrToIntBySuffix(const char* a_text, int32_t a_length);
// length bare digits of the base, no suffix.
int32_t HexStrToInt(const char* a_text, int32_t a_length);
int32_t OctStrToInt(const char* a_text, int32_t a_length);
int32_t BinStrToInt(const char* a_text, int32_t a_length);
// 0-15 for 0-9, A-F, a-f.
int32_t HexDigitToInt(char a_c);
