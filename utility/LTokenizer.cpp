#include "utility/LTokenizer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Bytes of the character at a_p in the active multibyte code page (the C library's
// locale), so that a double-byte character is never split at its trail byte. Bytes that
// make no valid character count one by one.
size_t CharLength(const char* a_p, size_t a_remaining)
{
    std::mbstate_t state{};
    size_t n = std::mbrlen(a_p, a_remaining, &state);
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) return 1;
    return n;
}

} // namespace

LTokenizer::LTokenizer(const char* a_zDelimiters)
    : m_strDelimiters(a_zDelimiters != nullptr ? a_zDelimiters : "")
{
}

bool LTokenizer::IsDelimiter(char a_c) const
{
    return a_c != '\0' && m_strDelimiters.find(a_c) != std::string::npos;
}

void LTokenizer::Tokenize(const char* a_zText)
{
    m_strCopy.assign(a_zText != nullptr ? a_zText : "");
    m_nCount = 0;
    char* p = m_strCopy.data();
    char* end = p + m_strCopy.size();
    while (true) {
        while (p < end && IsDelimiter(*p)) ++p;
        if (p >= end) return;
        m_pzTokens[m_nCount] = p;
        // A multibyte character is never a delimiter: step over it whole.
        while (p < end) {
            size_t n = CharLength(p, static_cast<size_t>(end - p));
            if (n == 1 && IsDelimiter(*p)) break;
            p += n;
        }
        if (p >= end) {
            ++m_nCount;
            return;
        }
        *p++ = '\0';
        ++m_nCount;
        if (m_nCount == MAX_TOKENS) throw LTokenException(LE_TOO_MANY_TOKENS, "");
    }
}

const char* LTokenizer::GetToken(int a_index) const
{
    if (a_index < 0 || a_index >= m_nCount) {
        std::fprintf(stderr, "%s: token index out of range: 0 <= a_index < GetCount()\n", __FILE__);
        std::abort();
    }
    return m_pzTokens[a_index];
}
