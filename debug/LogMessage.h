// LogMessage: the text a log point writes instead of stopping, with {expression} parts.
//
//   "tick {[1800H]} A={A}"     each part in braces is an expression of Expression.h
//   "{A:d}"                    shown in decimal; without ":d" in the chip's notation
//                              (2AH, 1234H)
//   "{{" and "}}"              a brace of its own
//
// Parsed once when it is entered (a bad part is refused with its position in the whole
// text); Format writes into a caller's buffer and allocates nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "debug/Expression.h"

class LogMessage {
public:
    bool Compile(std::string_view a_text, const ExprSymbolLookup& a_symbols, ExprError& a_error);
    bool Empty() const { return m_text.empty(); }
    const std::string& Text() const { return m_text; }
    // Writes the message, cut to fit, NUL-terminated; returns its length.
    size_t Format(const ExprContext& a_context, char* a_buffer, size_t a_size) const;

private:
    struct Part {
        std::string literal; // shown before the expression
        Expression value;    // empty for the last, literal-only part
        bool decimal = false;
    };
    std::string m_text;
    std::vector<Part> m_parts;
};

// Writes a value in the chip's notation: 2AH for a byte, 1234H for a word, else as wide
// as it needs; a negative value with a minus sign.
size_t FormatChipValue(int64_t a_value, char* a_buffer, size_t a_size);
