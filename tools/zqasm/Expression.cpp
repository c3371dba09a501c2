/*
 * Reads one operand value from tokens by recursive descent. ParseExpression strips a leading '<'
 * or '>' that applies to the whole value, ExpressionReader sums the terms, and the byte mask is
 * applied at the end. The reader holds references to the caller's position, result and error, so
 * each token it takes advances a_pos and the caller resumes at the ',' or ')' where reading
 * stopped. A name without a value reads as 0 and is recorded instead of failing.
 */
#include "tools/zqasm/Expression.h"

namespace zqasm {

namespace {

class ExpressionReader {
public:
    ExpressionReader(const std::vector<Token>& a_tokens, size_t& a_pos, int64_t a_here,
                     const NameLookup& a_lookup, ExpressionValue& a_result, std::string& a_error)
        : m_tokens(a_tokens), m_pos(a_pos), m_here(a_here), m_lookup(a_lookup),
          m_result(a_result), m_error(a_error)
    {
    }

    bool Expression(int64_t& a_value)
    {
        if (!Term(a_value)) return false;
        while (m_pos < m_tokens.size() && (m_tokens[m_pos].Is('+') || m_tokens[m_pos].Is('-'))) {
            const bool minus = m_tokens[m_pos++].Is('-');
            int64_t right = 0;
            if (!Term(right)) return false;
            // Example: 7FFFFFFFH + 1 wraps to -80000000H on the next line rather than growing.
            a_value = minus ? a_value - right : a_value + right;
            // Keep values within 32 bits so that nothing overflows however long the sum.
            a_value = int64_t(int32_t(uint32_t(a_value)));
        }
        return true;
    }

private:
    bool Term(int64_t& a_value)
    {
        if (m_pos >= m_tokens.size()) {
            m_error = "missing value";
            return false;
        }
        const Token& t = m_tokens[m_pos++];
        if (t.Is('<') || t.Is('>') || t.Is('-') || t.Is('+')) {
            int64_t inner = 0;
            if (!Term(inner)) return false;
            // Example: inner 1234H gives 34H for '<' and 12H for '>'. Prefixes nest, so '-<X'
            // negates the low byte of X.
            if (t.Is('<')) a_value = inner & 0xFF;
            else if (t.Is('>')) a_value = (inner >> 8) & 0xFF;
            else if (t.Is('-')) a_value = int64_t(int32_t(uint32_t(-inner)));
            else a_value = inner;
            return true;
        }
        if (t.Is('$')) {
            a_value = m_here;
            return true;
        }
        if (t.kind == TokenKind::Number) {
            a_value = t.value;
            return true;
        }
        if (t.kind == TokenKind::Name) {
            if (std::optional<int64_t> v = m_lookup(t.text)) {
                a_value = *v;
            } else {
                a_value = 0;
                // Only the first unresolved name is kept, and reading goes on so that later syntax
                // errors still surface.
                if (m_result.unresolved.empty()) m_result.unresolved = t.text;
            }
            return true;
        }
        if (t.kind == TokenKind::String) {
            m_error = "a string cannot be used as a value here";
        } else {
            m_error = "unexpected '" + t.text + "' in a value";
        }
        return false;
    }

    const std::vector<Token>& m_tokens;
    size_t& m_pos;
    int64_t m_here;
    const NameLookup& m_lookup;
    ExpressionValue& m_result;
    std::string& m_error;
};

} // namespace

bool ParseExpression(const std::vector<Token>& a_tokens, size_t& a_pos, int64_t a_here,
                     const NameLookup& a_lookup, ExpressionValue& a_result, std::string& a_error)
{
    // The result is reset first, so an unresolved name from an earlier call cannot survive into
    // this one.
    a_result = ExpressionValue{};
    ExpressionReader reader(a_tokens, a_pos, a_here, a_lookup, a_result, a_error);
    int64_t value = 0;
    // Only one leading operator is taken here. In '<>X' the '>' is left to Term, which gives the
    // low byte of the high byte of X.
    const bool low = a_pos < a_tokens.size() && a_tokens[a_pos].Is('<');
    const bool high = a_pos < a_tokens.size() && a_tokens[a_pos].Is('>');
    if (low || high) ++a_pos;
    if (!reader.Expression(value)) return false;
    if (low) value &= 0xFF;
    if (high) value = (value >> 8) & 0xFF;
    // ',' and ')' are left unconsumed for the caller; any other leftover token makes the whole
    // value malformed.
    if (a_pos < a_tokens.size() && !a_tokens[a_pos].Is(',') && !a_tokens[a_pos].Is(')')) {
        a_error = "unexpected '" + a_tokens[a_pos].text + "' after a value";
        return false;
    }
    a_result.value = value;
    return true;
}

} // namespace zqasm
