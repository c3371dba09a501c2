/*
 * Holds the shared text helpers: ASCII-only case-folding comparisons, the header test and the
 * splitting of entry lines into tokens.
 */
#include "project/ProjectText.h"

#include "utility/LTokenizer.h"

namespace {

char Lower(char a_c)
{
    return a_c >= 'A' && a_c <= 'Z' ? static_cast<char>(a_c - 'A' + 'a') : a_c;
}

} // namespace

bool EqualsNoCase(const std::string& a_strText, const char* a_zName)
{
    size_t i = 0;
    // Returns false as soon as a_zName ends early. After the loop, a_zName must end too, so "Map"
    // against "MapFile" is false.
    for (; i < a_strText.size(); ++i) {
        if (a_zName[i] == '\0' || Lower(a_strText[i]) != Lower(a_zName[i])) return false;
    }
    return a_zName[i] == '\0';
}

bool PrefixEqualsNoCase(const char* a_zText, const char* a_zName, size_t a_count)
{
    for (size_t i = 0; i < a_count; ++i) {
        // The terminator is checked only after the characters matched, so both strings end at the
        // same place. For example "LoadFiles]$" against "LoadFile" with a count of 8 matches.
        if (Lower(a_zText[i]) != Lower(a_zName[i])) return false;
        if (a_zText[i] == '\0') return true;
    }
    return true;
}

bool IsSectionHeader(const std::string& a_strLine)
{
    // The size must be at least 4 so that "$[" and "]$" cannot overlap: "$[]$" passes, "$[]" does
    // not.
    return a_strLine.size() >= 4 && a_strLine.compare(0, 2, "$[") == 0 &&
           a_strLine.compare(a_strLine.size() - 2, 2, "]$") == 0;
}

std::vector<std::string> SplitEntry(const std::string& a_strLine)
{
    LTokenizer tokenizer(" \t");
    try {
        // A line that overflows the tokenizer throws here. The throw is caught so that the tokens
        // already stored are still returned.
        tokenizer.Tokenize(a_strLine.c_str());
    } catch (const LTokenException&) {
        // The table is full; its tokens stay readable.
    }
    std::vector<std::string> tokens;
    tokens.reserve(static_cast<size_t>(tokenizer.GetCount()));
    for (int i = 0; i < tokenizer.GetCount(); ++i) tokens.emplace_back(tokenizer.GetToken(i));
    return tokens;
}
