// Any bytes as a value text: a value or one of the library's exceptions, never a crash,
// and the decimal form agrees with the standard library's reading, saturated to 32 bits.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utility/LException.h"
#include "utility/ValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    if (a_size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(a_data), a_size); // NUL-terminated copy
    const int32_t length = int32_t(a_size);
    try {
        const int32_t value = StrToIntBySuffix(text.c_str(), length);
        const char last = text[a_size - 1];
        if (last >= '0' && last <= '9') {
            long long expected = std::strtoll(text.c_str(), nullptr, 10);
            if (expected > INT32_MAX) expected = INT32_MAX;
            if (expected < INT32_MIN) expected = INT32_MIN;
            if (value != int32_t(expected)) __builtin_trap();
        }
    } catch (const LRegExpException& e) {
        if (e.code != LE_BAD_SUFFIX || e.position != -1) __builtin_trap();
    } catch (const LException& e) {
        if (e.code != LE_VALUE_RANGE) __builtin_trap();
    }
    for (auto convert : {HexStrToInt, OctStrToInt, BinStrToInt}) {
        try {
            convert(text.c_str(), length);
        } catch (const LException& e) {
            if (e.code != LE_VALUE_RANGE) __builtin_trap();
        }
    }
    return 0;
}
