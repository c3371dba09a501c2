/*
 * Turns a log point's text into parts and writes them into a caller's buffer. Each part is a
 * literal followed by an optional compiled expression. Compile splits the text at braces and
 * compiles each braced part with Expression::Compile. Format copies each literal, evaluates the
 * expression, and appends the result either in decimal or through FormatChipValue, cutting
 * everything to fit the buffer.
 */
#include "debug/LogMessage.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

bool LogMessage::Compile(std::string_view a_text, const ExprSymbolLookup& a_symbols, ExprError& a_error)
{
    // Parts are built in a local vector, so a refused text leaves m_parts and m_text unchanged.
    // Each braced expression closes the current part and opens a new literal-only one.
    std::vector<Part> parts(1);
    for (size_t i = 0; i < a_text.size(); ++i) {
        const char c = a_text[i];
        if ((c == '{' || c == '}') && i + 1 < a_text.size() && a_text[i + 1] == c) {
            parts.back().literal += c;
            ++i;
        } else if (c == '}') {
            a_error = {i, "'}' without '{'"};
            return false;
        } else if (c == '{') {
            const size_t close = a_text.find('}', i + 1);
            if (close == std::string_view::npos) {
                a_error = {i, "'}' is missing"};
                return false;
            }
            std::string_view inner = a_text.substr(i + 1, close - i - 1);
            bool decimal = false;
            if (inner.size() >= 2 && inner.substr(inner.size() - 2) == ":d") {
                decimal = true;
                inner.remove_suffix(2);
            }
            Part& part = parts.back();
            if (!part.value.Compile(inner, a_symbols, a_error)) {
                // The inner error counts from the inner text, so i + 1 is added to count from the
                // whole text. For "tick {[lop]}" this gives 1 + 5 + 1 = 7.
                a_error.position += i + 1;
                return false;
            }
            part.decimal = decimal;
            parts.emplace_back();
            i = close;
        } else {
            parts.back().literal += c;
        }
    }
    m_parts = std::move(parts);
    m_text = std::string(a_text);
    return true;
}

size_t FormatChipValue(int64_t a_value, char* a_buffer, size_t a_size)
{
    const bool negative = a_value < 0;
    const uint64_t magnitude = negative ? 0 - uint64_t(a_value) : uint64_t(a_value);
    // A minimum width of 2 or 4 zero-pads bytes and words, so -2 prints "-02H". Wider values take
    // as many digits as they need, so 123456 gives "1E240H".
    const int digits = magnitude < 0x100 ? 2 : magnitude < 0x10000 ? 4 : 1;
    const int n = std::snprintf(a_buffer, a_size, "%s%0*" PRIX64 "H", negative ? "-" : "", digits, magnitude);
    // snprintf returns the untruncated length, so the result is clipped to what actually fit
    // before the NUL.
    return n < 0 ? 0 : std::min(size_t(n), a_size == 0 ? 0 : a_size - 1);
}

size_t LogMessage::Format(const ExprContext& a_context, char* a_buffer, size_t a_size) const
{
    if (a_size == 0) return 0;
    size_t used = 0;
    a_buffer[0] = '\0';
    for (const Part& part : m_parts) {
        // One byte is always kept for the NUL, and once the buffer is full, room is 0. In an
        // 8-byte buffer, "A={A} and more" yields "A=", then "FFH", then only " a", and Format
        // returns 7.
        const size_t room = a_size - 1 - used;
        const size_t n = std::min(room, part.literal.size());
        std::memcpy(a_buffer + used, part.literal.data(), n);
        used += n;
        a_buffer[used] = '\0';
        if (part.value.Empty()) continue;
        const int64_t v = part.value.Evaluate(a_context);
        if (part.decimal) {
            const int w = std::snprintf(a_buffer + used, a_size - used, "%" PRId64, v);
            used += w < 0 ? 0 : std::min(size_t(w), a_size - 1 - used);
        } else {
            used += FormatChipValue(v, a_buffer + used, a_size - used);
        }
    }
    return used;
}
