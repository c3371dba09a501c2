// Expression: the values operands and directives are made of.
//
//   value      := ["<" | ">"] expression
//   expression := term { ("+" | "-") term }
//   term       := ("<" | ">" | "-" | "+") term | number | name | "$"
//
// A leading "<" takes the low byte of the whole value that follows, ">" its high byte:
// "#>Font-8000H" is the high byte of Font-8000H. Inside a value they apply to one term.
// "$" is the address of the current line.
// Names are looked up through the caller, which knows what is defined so far.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/zqasm/Token.h"

namespace zqasm {

// The value of a name, or nothing when it has none yet.
using NameLookup = std::function<std::optional<int64_t>(const std::string&)>;

struct ExpressionValue {
    int64_t value = 0;
    std::string unresolved; // the first name without a value; empty when the value is known

    bool Known() const { return unresolved.empty(); }
};

// Reads an expression from a_tokens[a_pos] up to a ',' or ')' at its own level or the end,
// leaving a_pos there. False with a message for a malformed expression. A name without a
// value is not an error here: the result names it and the caller decides.
bool ParseExpression(const std::vector<Token>& a_tokens, size_t& a_pos, int64_t a_here,
                     const NameLookup& a_lookup, ExpressionValue& a_result, std::string& a_error);

} // namespace zqasm
