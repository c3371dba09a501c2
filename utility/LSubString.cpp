/*
 * Searches a view by trying memcmp at each start position in turn.
 */
#include "utility/LSubString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int LSubString::Find(const char* a_zPattern, int a_nStart, int a_nLength) const
{
    if (a_zPattern == nullptr) {
        std::fprintf(stderr, "%s: assertion failed: a_zPattern != nullptr\n", __FILE__);
        std::abort();
    }
    size_t length = a_nLength < 0 ? std::strlen(a_zPattern) : static_cast<size_t>(a_nLength);
    if (a_nStart < 0 || m_pBegin == nullptr) return -1;
    size_t size = static_cast<size_t>(m_pEnd - m_pBegin);
    size_t start = static_cast<size_t>(a_nStart);
    // Checking the room first keeps size - start from wrapping; an empty pattern matches at
    // a_nStart itself, so Find("", 3) on "abc" gives 3.
    if (start > size || size - start < length) return -1;
    for (size_t i = start; i + length <= size; ++i) {
        if (std::memcmp(m_pBegin + i, a_zPattern, length) == 0) return static_cast<int>(i);
    }
    return -1;
}
