/*
 * Checks LSubString::Find over the characters from a begin pointer up to an end pointer. It is a
 * case-sensitive search for the first match at or after start, giving its offset or -1. A length
 * of -1 uses the whole pattern, while a given length compares only that many leading characters,
 * so "LDX" with length 2 finds "LD" at 2. A start past the range or below zero gives -1, yet an
 * empty pattern at start 3 in "abc" matches at 3.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "utility/LSubString.h"

namespace {

struct FindCase {
    const char* range;
    const char* pattern;
    int start;
    int length;
    int expected;
};

void PrintTo(const FindCase& a_c, std::ostream* a_out)
{
    *a_out << '"' << a_c.pattern << "\" in \"" << a_c.range << "\" from " << a_c.start;
}

class FindCases : public testing::TestWithParam<FindCase> {};

TEST_P(FindCases, GivesTheFirstMatchFromStart)
{
    const FindCase& c = GetParam();
    LSubString s(c.range, c.range + std::strlen(c.range));
    EXPECT_EQ(s.Find(c.pattern, c.start, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindCases,
    testing::Values(FindCase{"  LDA #1", "LDA", 0, -1, 2}, FindCase{"  LDA #1", "LDA", 3, -1, -1},
                    FindCase{"  LDA #1", "LDA", 2, -1, 2}, FindCase{"  LDA #1", "lda", 0, -1, -1},
                    FindCase{"LDA LDA", "LDA", 1, -1, 4}, FindCase{"  LDA #1", "LDX", 0, 2, 2},
                    FindCase{"ab", "abc", 0, -1, -1}, FindCase{"abc", "c", 2, -1, 2},
                    FindCase{"abc", "c", 3, -1, -1}, FindCase{"abc", "", 3, -1, 3},
                    FindCase{"abc", "a", 4, -1, -1}, FindCase{"abc", "a", -1, -1, -1}));

TEST(SubString, MatchesOnlyInsideTheRange)
{
    const char* text = "xxLDA";
    LSubString s(text, text + 4); // "xxLD": the A lies beyond the range
    // Matches may not run past the end pointer, even though the text continues there.
    EXPECT_EQ(s.Find("LDA"), -1);
    EXPECT_EQ(s.Find("LD"), 2);
    EXPECT_EQ(s.Length(), 4);
}

TEST(SubStringDeathTest, NullPatternStops)
{
    const char* text = "abc";
    LSubString s(text, text + 3);
    // The death message must contain the parameter name printed by the failing check.
    EXPECT_DEATH(s.Find(nullptr), "a_zPattern");
}

} // namespace
