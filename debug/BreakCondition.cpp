/*
 * Parses a break point's hit-count text, and compiles a break point's three rule texts into one
 * BreakCondition; the first field that fails is reported with its name before the parser's
 * message.
 */
#include "debug/BreakCondition.h"

#include <cctype>

namespace {

std::string_view Trim(std::string_view s, size_t& a_offset)
{
    // a_offset counts only the leading blanks removed, so positions in the trimmed view map back
    // to the original text.
    a_offset = 0;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
        ++a_offset;
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

} // namespace

std::string HitRule::Text() const
{
    switch (mode) {
    case EXACTLY: return std::to_string(count);
    case EVERY: return "%" + std::to_string(count);
    case FROM: return ">=" + std::to_string(count);
    default: return "";
    }
}

bool ParseHitRule(std::string_view a_text, HitRule& a_rule, ExprError& a_error)
{
    size_t offset = 0;
    std::string_view s = Trim(a_text, offset);
    if (s.empty()) {
        a_rule = HitRule{};
        return true;
    }
    HitRule rule;
    rule.mode = HitRule::EXACTLY;
    if (s.substr(0, 1) == "%") {
        rule.mode = HitRule::EVERY;
        s.remove_prefix(1);
        ++offset;
    } else if (s.substr(0, 2) == ">=") {
        rule.mode = HitRule::FROM;
        s.remove_prefix(2);
        offset += 2;
    }
    // Blanks are allowed after the prefix, and the offset still counts from a_text: for " >= 12 "
    // it is 1 + 2 + 1 = 4, where the digits start, and each count error is reported there.
    size_t blanks = 0;
    s = Trim(s, blanks);
    offset += blanks;
    uint64_t n = 0;
    for (char c : s) {
        // Checking before the multiply keeps n within 64 bits; the range test below then refuses
        // anything above 4294967295.
        if (!std::isdigit(static_cast<unsigned char>(c)) || n > 0xFFFFFFFFu / 10) {
            a_error = {offset, "a hit count is a number from 1"};
            return false;
        }
        n = n * 10 + uint64_t(c - '0');
    }
    // Refuses a bare prefix such as "%" or ">=", and 0, since EVERY divides by the count in Holds.
    if (s.empty() || n == 0 || n > 0xFFFFFFFFu) {
        a_error = {offset, "a hit count is a number from 1"};
        return false;
    }
    rule.count = uint32_t(n);
    a_rule = rule;
    return true;
}

bool CompileBreakCondition(std::string_view a_condition, std::string_view a_hits, std::string_view a_log,
                           const ExprSymbolLookup& a_symbols, BreakCondition& a_out, std::string& a_error)
{
    BreakCondition result;
    ExprError error;
    size_t offset = 0;
    // A blank condition leaves the expression empty; otherwise the untrimmed text is compiled, so
    // error positions count from its first character.
    if (!Trim(a_condition, offset).empty() && !result.condition.Compile(a_condition, a_symbols, error)) {
        a_error = "Condition: " + error.Message();
        return false;
    }
    if (!ParseHitRule(a_hits, result.hits, error)) {
        a_error = "Hit count: " + error.Message();
        return false;
    }
    if (!a_log.empty() && !result.log.Compile(a_log, a_symbols, error)) {
        a_error = "Log: " + error.Message();
        return false;
    }
    a_out = std::move(result);
    return true;
}
