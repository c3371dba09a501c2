/*
 * Reads a number word by taking its base from the last character. It checks that every body
 * character is a digit of that base while accumulating the value. Only then does it ask the shared
 * value-text routine for the result, so the assembler and that routine read a word alike.
 * IsHexWord lets the lexer tell "FFH"-style words from names.
 */
#include "tools/zqasm/NumberText.h"

#include "utility/LException.h"
#include "utility/ValueText.h"

namespace zqasm {

namespace {

int DigitValue(char a_c)
{
    if (a_c >= '0' && a_c <= '9') return a_c - '0';
    if (a_c >= 'A' && a_c <= 'F') return a_c - 'A' + 10;
    if (a_c >= 'a' && a_c <= 'f') return a_c - 'a' + 10;
    // 99 is beyond every base, so any other character fails the digit test.
    return 99;
}

// The base the last character names, 0 when it names none.
int BaseOfSuffix(char a_last)
{
    // A word such as "1B" ends in a suffix letter, so it reads as binary 1, not as hexadecimal.
    switch (a_last) {
    case 'H': case 'h': return 16;
    case 'O': case 'o': return 8;
    case 'B': case 'b': return 2;
    // A final digit means decimal with no suffix, so the whole word is the body.
    default: return a_last >= '0' && a_last <= '9' ? 10 : 0;
    }
}

const char* BaseName(int a_base)
{
    switch (a_base) {
    case 16: return "hexadecimal";
    case 8: return "octal";
    case 2: return "binary";
    default: return "decimal";
    }
}

} // namespace

bool IsHexWord(std::string_view a_word)
{
    if (a_word.size() < 2) return false;
    const char last = a_word.back();
    if (last != 'H' && last != 'h') return false;
    for (size_t i = 0; i + 1 < a_word.size(); ++i) {
        if (DigitValue(a_word[i]) >= 16) return false;
    }
    return true;
}

bool ReadNumberWord(std::string_view a_word, int64_t& a_value, std::string& a_error)
{
    const std::string word(a_word);
    const int base = a_word.empty() ? 0 : BaseOfSuffix(a_word.back());
    if (base == 0) {
        a_error = "bad number '" + word + "' (end it in H, O, B or a decimal digit)";
        return false;
    }
    // A lone suffix such as "H" leaves an empty body.
    const size_t bodyLength = base == 10 ? a_word.size() : a_word.size() - 1;
    if (bodyLength == 0) {
        a_error = "bad number '" + word + "'";
        return false;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < bodyLength; ++i) {
        const int digit = DigitValue(a_word[i]);
        if (digit >= base) {
            a_error = "bad " + std::string(BaseName(base)) + " number '" + word + "'";
            return false;
        }
        value = value * uint64_t(base) + uint64_t(digit);
        // The check runs after each digit, so the value never exceeds 0xFFFFFFFF before the next
        // multiply and the uint64_t product cannot wrap.
        if (value > 0xFFFFFFFFu) {
            a_error = "number '" + word + "' is too large";
            return false;
        }
    }
    // The body is valid, so the value-text routine reads it exactly as the debugger will.
    try {
        // The result passes through uint32_t, so the stored value lies in 0..FFFFFFFFH.
        a_value = int64_t(uint32_t(StrToIntBySuffix(word.c_str(), int32_t(word.size()))));
    } catch (const LException& e) {
        a_error = "bad number '" + word + "': " + e.message;
        return false;
    }
    if (base == 10) a_value = int64_t(value); // decimal saturates above INT32_MAX there
    return true;
}

} // namespace zqasm
