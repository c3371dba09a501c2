// Lexer: splits one source line into tokens. A ';' outside quotes starts the comment.
//
// Words that begin with a digit are numbers in the value-text forms (C000H hexadecimal,
// 17O octal, 1010b binary, 255 decimal: the last character names the base). A word that
// begins with a letter is a name, unless it is hexadecimal digits followed by H (FFH,
// C000H): such a word is a number too, so that the disassembler's notation ("#FFH")
// reads back. 'c' is the code of one character; "text" is a string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/zqasm/Token.h"

namespace zqasm {

// False with a message when the line holds a malformed word.
bool TokenizeLine(std::string_view a_line, std::vector<Token>& a_tokens, std::string& a_error);

// Letters, digits and '_', not beginning with a digit.
bool IsNameStart(char a_c);
bool IsNameChar(char a_c);

} // namespace zqasm
