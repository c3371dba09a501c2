// BreakCondition: what a break point may ask besides its address.
//
//   condition   an expression; the break point counts only while it is true
//   hit count   which of the counted hits stop: the Nth ("5"), every Nth ("%5"), or the
//               Nth and every one after it (">=5"); empty: every hit
//   log         a log message; a break point with one writes it instead of stopping
//
// The hit counter itself lives with the break point (it survives edits of the rule).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "debug/Expression.h"
#include "debug/LogMessage.h"

struct HitRule {
    enum Mode : uint8_t { ALWAYS, EXACTLY, EVERY, FROM };
    Mode mode = ALWAYS;
    uint32_t count = 0;

    // Whether the hit-th counted hit (from 1) stops.
    bool Holds(uint32_t a_hit) const
    {
        switch (mode) {
        case EXACTLY: return a_hit == count;
        case EVERY: return a_hit % count == 0;
        case FROM: return a_hit >= count;
        default: return true;
        }
    }
    std::string Text() const;
};

// "", "5", "%5", ">=5" (blanks allowed around the parts); N from 1 up.
bool ParseHitRule(std::string_view a_text, HitRule& a_rule, ExprError& a_error);

struct BreakCondition {
    Expression condition;
    HitRule hits;
    LogMessage log;

    bool Plain() const { return condition.Empty() && hits.mode == HitRule::ALWAYS && log.Empty(); }
};

// Everything of one break point's rule compiled from its three texts; on failure a_error
// names the field ("Condition: unknown symbol 'lop' at 5").
bool CompileBreakCondition(std::string_view a_condition, std::string_view a_hits, std::string_view a_log,
                           const ExprSymbolLookup& a_symbols, BreakCondition& a_out, std::string& a_error);
