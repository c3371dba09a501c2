/*
 * Turns number texts into 32-bit values. A last letter b, h or o picks base 2, 16 or 8 for the
 * digits before it, and a last digit sends the whole text to a saturating decimal reader. A wrong
 * digit throws LException with LE_VALUE_RANGE. An empty text, or any other last character, throws
 * LRegExpException with LE_BAD_SUFFIX and position -1.
 */
#include "utility/ValueText.h"

#include <climits>

#include "utility/LException.h"

namespace {

// Suffixed bodies wrap modulo 2^32 on purpose: the assembler's numbers do the same.
// Unsigned arithmetic keeps that wrap defined.
int32_t AccumulateDigits(const char* a_text, int32_t a_length, uint32_t a_base,
                         int32_t (*a_digit)(char))
{
    uint32_t value = 0;
    // Nine hex digits "100000000" wrap to 0.
    for (int32_t i = 0; i < a_length; ++i) value = value * a_base + uint32_t(a_digit(a_text[i]));
    return int32_t(value);
}

int32_t OctDigitToInt(char a_c)
{
    if (a_c >= '0' && a_c <= '7') return a_c - '0';
    throw LException(LE_VALUE_RANGE, "Oct Value Range must be 0~7");
}

int32_t BinDigitToInt(char a_c)
{
    if (a_c == '0' || a_c == '1') return a_c - '0';
    throw LException(LE_VALUE_RANGE, "Bin Value Range must be 0 or 1");
}

bool IsBlank(char a_c)
{
    return a_c == ' ' || (a_c >= '\t' && a_c <= '\r');
}

// Reads like atoi up to the NUL, but a number beyond 32 bits saturates at INT32_MIN or
// INT32_MAX instead of being undefined.
int32_t DecimalToInt(const char* a_text)
{
    const char* p = a_text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // The negative limit is one more than the positive, so "-2147483648" reads exactly while
    // "99999999999" gives INT32_MAX.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) magnitude = limit; // stays small enough never to overflow
    }
    return int32_t(negative ? -magnitude : magnitude);
}

} // namespace

int32_t HexDigitToInt(char a_c)
{
    if (a_c >= '0' && a_c <= '9') return a_c - '0';
    if (a_c >= 'A' && a_c <= 'F') return a_c - 'A' + 10;
    if (a_c >= 'a' && a_c <= 'f') return a_c - 'a' + 10;
    throw LException(LE_VALUE_RANGE, "Hex Value Range must be 0~1 , a~f or A~F");
}

int32_t HexStrToInt(const char* a_text, int32_t a_length)
{
    return AccumulateDigits(a_text, a_length, 16, HexDigitToInt);
}

int32_t OctStrToInt(const char* a_text, int32_t a_length)
{
    return AccumulateDigits(a_text, a_length, 8, OctDigitToInt);
}

int32_t BinStrToInt(const char* a_text, int32_t a_length)
{
    return AccumulateDigits(a_text, a_length, 2, BinDigitToInt);
}

int32_t StrToIntBySuffix(const char* a_text, int32_t a_length)
{
    if (a_text == nullptr || a_length <= 0) throw LRegExpException(LE_BAD_SUFFIX, "error suffix of str", -1);
    const int32_t body = a_length - 1;
    switch (a_text[body]) {
    // The suffix wins over the digit: "1B" is binary 1, so a hex number ending in B needs the h,
    // as in "1Bh", which gives 27.
    case 'B': case 'b': return BinStrToInt(a_text, body);
    case 'H': case 'h': return HexStrToInt(a_text, body);
    case 'O': case 'o': return OctStrToInt(a_text, body);
    default: break;
    }
    // A trailing blank is not a digit, so "12 " throws while " 12" reads 12.
    if (a_text[body] >= '0' && a_text[body] <= '9') return DecimalToInt(a_text);
    throw LRegExpException(LE_BAD_SUFFIX, "error suffix of str", -1);
}
