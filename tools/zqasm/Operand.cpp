/*
 * Sorts an instruction's operand tokens into one of the OperandShape forms by their punctuation
 * alone, leaving the expressions for later evaluation. ParseOperandSyntax sends a leading '(' to
 * ParseIndirect and treats a leading '#' as immediate. Otherwise it splits at commas into one or
 * two parts, and a lone register word picks the shape. Forms that look like Y or (zp,X) addressing
 * get their own messages.
 */
#include "tools/zqasm/Operand.h"

namespace zqasm {

namespace {

bool IsRegisterWord(const std::vector<Token>& a_part, char a_upper)
{
    // Only a single one-letter Name token matches, so "A+1" or a name "AB" is a value, not the
    // register.
    if (a_part.size() != 1 || a_part[0].kind != TokenKind::Name || a_part[0].text.size() != 1) {
        return false;
    }
    const char c = a_part[0].text[0];
    // a_upper - 'A' + 'a' is the lowercase letter, so "x" matches 'X'.
    return c == a_upper || c == a_upper - 'A' + 'a';
}

// Splits at commas; parentheses were handled before, so every comma separates.
std::vector<std::vector<Token>> SplitAtCommas(const std::vector<Token>& a_tokens, size_t a_pos)
{
    // Starting with one part means there is always at least one; "a,,b" gives three parts with an
    // empty middle one, and a trailing comma gives an empty last part.
    std::vector<std::vector<Token>> parts(1);
    for (size_t i = a_pos; i < a_tokens.size(); ++i) {
        if (a_tokens[i].Is(',')) {
            parts.emplace_back();
        } else {
            parts.back().push_back(a_tokens[i]);
        }
    }
    return parts;
}

bool ParseIndirect(const std::vector<Token>& a_tokens, size_t a_pos, OperandSyntax& a_out,
                   std::string& a_error)
{
    // The first ')' after a_pos closes the operand, and a '(' met before it is rejected.
    size_t close = a_pos + 1;
    while (close < a_tokens.size() && !a_tokens[close].Is(')')) {
        if (a_tokens[close].Is('(')) {
            a_error = "parentheses mark an indirect operand and cannot be nested";
            return false;
        }
        ++close;
    }
    if (close >= a_tokens.size()) {
        a_error = "missing ')'";
        return false;
    }
    auto inner = SplitAtCommas(std::vector<Token>(a_tokens.begin() + long(a_pos) + 1,
                                                  a_tokens.begin() + long(close)), 0);
    if (inner.size() > 1) {
        a_error = IsRegisterWord(inner[1], 'X') ? "this chip has no (zp,X) mode"
                                                : "unexpected ',' inside parentheses";
        return false;
    }
    // Any token after ')' is an error; ",Y" gets the message about the missing mode.
    if (close + 1 < a_tokens.size()) {
        auto after = SplitAtCommas(a_tokens, close + 1);
        if (after.size() == 2 && after[0].empty() && IsRegisterWord(after[1], 'Y')) {
            a_error = "this chip has no Y register and no (zp),Y mode";
        } else {
            a_error = "unexpected '" + a_tokens[close + 1].text + "' after ')'";
        }
        return false;
    }
    if (inner[0].empty()) {
        a_error = "missing address inside parentheses";
        return false;
    }
    a_out.shape = OperandShape::Indirect;
    a_out.first = std::move(inner[0]);
    return true;
}

} // namespace

bool ParseOperandSyntax(const std::vector<Token>& a_tokens, size_t a_pos, OperandSyntax& a_out,
                        std::string& a_error)
{
    a_out = OperandSyntax{};
    if (a_pos >= a_tokens.size()) return true;
    // The operand is indirect only when '(' is its first token; any other parenthesis, as in
    // "1+(2)", fails just below.
    if (a_tokens[a_pos].Is('(')) return ParseIndirect(a_tokens, a_pos, a_out, a_error);
    for (size_t i = a_pos; i < a_tokens.size(); ++i) {
        if (a_tokens[i].Is('(') || a_tokens[i].Is(')')) {
            a_error = "parentheses are only allowed around a whole indirect operand";
            return false;
        }
    }
    if (a_tokens[a_pos].Is('#')) {
        a_out.shape = OperandShape::Immediate;
        // The rest of the line is taken unsplit, commas included.
        a_out.first.assign(a_tokens.begin() + long(a_pos) + 1, a_tokens.end());
        if (a_out.first.empty()) {
            a_error = "missing value after '#'";
            return false;
        }
        return true;
    }
    auto parts = SplitAtCommas(a_tokens, a_pos);
    for (const auto& part : parts) {
        // "5," or ",X" leaves an empty part and is rejected here.
        if (part.empty()) {
            a_error = "missing operand around ','";
            return false;
        }
    }
    if (parts.size() > 2) {
        a_error = "too many operands";
        return false;
    }
    // A single part is the accumulator only when it is a lone A; anything else is plain.
    if (parts.size() == 1) {
        a_out.shape = IsRegisterWord(parts[0], 'A') ? OperandShape::Accumulator : OperandShape::Plain;
        a_out.first = std::move(parts[0]);
        return true;
    }
    if (IsRegisterWord(parts[1], 'Y')) {
        a_error = "this chip has no Y register";
        return false;
    }
    // For "e,X" only e is kept, in first; any other second part makes a Pair, so "PA,loop" gives
    // first [PA] and second [loop].
    a_out.shape = IsRegisterWord(parts[1], 'X') ? OperandShape::IndexedX : OperandShape::Pair;
    a_out.first = std::move(parts[0]);
    if (a_out.shape == OperandShape::Pair) a_out.second = std::move(parts[1]);
    return true;
}

} // namespace zqasm
