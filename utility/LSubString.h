// LSubString: a read-only view of a character range [begin, end) in text owned
// elsewhere (the listing reader's lines are such views).
#pragma once

#include <cstddef>

class LSubString {
public:
    LSubString() = default;
    LSubString(const char* a_pBegin, const char* a_pEnd) : m_pBegin(a_pBegin), m_pEnd(a_pEnd) {}

    const char* Begin() const { return m_pBegin; }
    const char* End() const { return m_pEnd; }
    int Length() const { return static_cast<int>(m_pEnd - m_pBegin); }
    void SetEnd(const char* a_pEnd) { m_pEnd = a_pEnd; }

    // Index (from Begin) of the first exact, case-sensitive match of the pattern at or
    // after a_nStart, or -1. a_nLength: characters of the pattern to compare; a negative
    // length means the pattern's whole length. A null pattern is a programming error.
    int Find(const char* a_zPattern, int a_nStart = 0, int a_nLength = -1) const;

private:
    const char* m_pBegin = nullptr;
    const char* m_pEnd = nullptr;
};
