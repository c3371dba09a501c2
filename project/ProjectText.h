// Small text rules shared by the project file's readers: names compare without regard to
// letter case (ASCII letters only, whatever the locale), a section header is a line that
// begins with "$[" and ends with "]$", and an entry splits into tokens at blanks and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// a_strText equals a_zName, letter case aside.
bool EqualsNoCase(const std::string& a_strText, const char* a_zName);
// The first a_count characters of a_zText equal those of a_zName, letter case aside (a
// text that ends before a_count characters matches only if a_zName ends there too).
bool PrefixEqualsNoCase(const char* a_zText, const char* a_zName, size_t a_count);

bool IsSectionHeader(const std::string& a_strLine);

// The tokens of an entry line, split at blanks and tabs. A line of more tokens than the
// tokenizer's table holds gives its first LTokenizer::MAX_TOKENS tokens: readers use
// only the first few and never fail on a crowded line.
std::vector<std::string> SplitEntry(const std::string& a_strLine);
