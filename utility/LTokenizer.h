// LTokenizer: cuts a line into tokens at a fixed set of delimiter characters.
//
// The tokens are cut out of a private copy of the text in place, so they stay valid
// until the next Tokenize or the tokenizer's end. Runs of delimiters count as one
// separator; leading and trailing delimiters make no empty tokens. The table holds
// MAX_TOKENS tokens; a text with more throws LTokenException(LE_TOO_MANY_TOKENS), and the
// tokens found so far stay readable.
#pragma once

#include <string>

#include "utility/LException.h"

class LTokenizer {
public:
    static constexpr int MAX_TOKENS = 100;

    // a_zDelimiters: the single-byte delimiter characters (null: none).
    explicit LTokenizer(const char* a_zDelimiters);

    LTokenizer(const LTokenizer&) = delete;
    LTokenizer& operator=(const LTokenizer&) = delete;

    // a_zText: NUL-terminated; null reads as the empty text.
    void Tokenize(const char* a_zText);
    // 0 <= a_index < GetCount(); anything else is a programming error.
    const char* GetToken(int a_index) const;
    int GetCount() const { return m_nCount; }

private:
    bool IsDelimiter(char a_c) const;

    std::string m_strDelimiters;
    std::string m_strCopy;
    const char* m_pzTokens[MAX_TOKENS] = {};
    int m_nCount = 0;
};
