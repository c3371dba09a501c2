// Token: one word of a source line as the assembler reads it.
#pragma once

#include <cstdint>
#include <string>

namespace zqasm {

enum class TokenKind {
    Name,   // a label, register name, mnemonic or directive
    Number, // a number or a character constant; value holds it
    String, // a "quoted" text; text holds its bytes, escapes resolved
    Punct,  // one of , # ( ) + - < > : $ ; text holds the character
};

struct Token {
    TokenKind kind = TokenKind::Punct;
    std::string text;   // as written (names, numbers), the bytes (strings), the character
    int64_t value = 0;  // numbers and character constants
    bool fromWord = false; // a number that begins with a letter (FFH): it cannot be a name

    bool Is(char a_punct) const
    {
        return kind == TokenKind::Punct && text.size() == 1 && text[0] == a_punct;
    }
};

} // namespace zqasm
