/*
 * Turns one source line into a vector of tokens by scanning left to right and choosing a branch
 * from the first character of each run. Blanks are skipped and ';' ends the scan. A word of
 * letters, digits and '_' becomes a number or a name, quotes become strings or character codes,
 * and single punctuation characters become Punct tokens. Number words are checked by
 * ReadNumberWord, so a malformed number stops the line with its message. On any error the function
 * returns false at once, leaving the tokens read so far in the vector.
 */
#include "tools/zqasm/Lexer.h"

#include "tools/zqasm/NumberText.h"

namespace zqasm {

namespace {

bool IsDigit(char a_c) { return a_c >= '0' && a_c <= '9'; }
bool IsBlank(char a_c) { return a_c == ' ' || a_c == '\t' || a_c == '\r' || a_c == '\f' || a_c == '\v'; }
bool IsPunct(char a_c)
{
    switch (a_c) {
    case ',': case '#': case '(': case ')': case '+': case '-': case '<': case '>':
    case ':': case '$': return true;
    default: return false;
    }
}

// The character after a backslash in a string or character constant.
bool Escape(char a_c, char& a_out)
{
    switch (a_c) {
    case 'n': a_out = '\n'; return true;
    case 'r': a_out = '\r'; return true;
    case 't': a_out = '\t'; return true;
    case '0': a_out = '\0'; return true;
    case '\\': case '"': case '\'': a_out = a_c; return true;
    default: return false;
    }
}

// Any character outside printable ASCII is shown as \x and two hexadecimal digits of its byte, so
// a tab (9) reads "\x09" in the message.
std::string Printable(char a_c)
{
    if (a_c >= 0x20 && a_c < 0x7F) return std::string(1, a_c);
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char u = static_cast<unsigned char>(a_c);
    return std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
}

// Reads a quoted run starting at the opening quote; a_pos ends after the closing quote.
bool ReadQuoted(std::string_view a_line, size_t& a_pos, std::string& a_text, std::string& a_error)
{
    // a_pos is on the opening quote, which is also the closing quote to look for, so a '"' inside
    // '...' is ordinary text and the reverse holds too.
    const char quote = a_line[a_pos++];
    while (a_pos < a_line.size() && a_line[a_pos] != quote) {
        char c = a_line[a_pos++];
        if (c == '\\') {
            // A backslash as the very last character of the line is reported as an unknown escape,
            // not as an unclosed quote.
            if (a_pos >= a_line.size() || !Escape(a_line[a_pos], c)) {
                a_error = "unknown escape in quoted text (use \\n \\r \\t \\0 \\\\ \\\" \\')";
                return false;
            }
            ++a_pos;
        }
        a_text += c;
    }
    // Escaped quotes were consumed above, so the scan reaches the end only when no closing quote
    // was found.
    if (a_pos >= a_line.size()) {
        a_error = quote == '"' ? "missing closing \"" : "missing closing '";
        return false;
    }
    ++a_pos;
    return true;
}

} // namespace

bool IsNameStart(char a_c)
{
    return (a_c >= 'A' && a_c <= 'Z') || (a_c >= 'a' && a_c <= 'z') || a_c == '_';
}

bool IsNameChar(char a_c) { return IsNameStart(a_c) || IsDigit(a_c); }

bool TokenizeLine(std::string_view a_line, std::vector<Token>& a_tokens, std::string& a_error)
{
    a_tokens.clear();
    size_t pos = 0;
    while (pos < a_line.size()) {
        const char c = a_line[pos];
        if (IsBlank(c)) {
            ++pos;
        } else if (c == ';') {
            break;
        } else if (IsNameChar(c)) {
            const size_t start = pos;
            while (pos < a_line.size() && IsNameChar(a_line[pos])) ++pos;
            Token t;
            t.text = std::string(a_line.substr(start, pos - start));
            if (IsDigit(c)) {
                t.kind = TokenKind::Number;
                if (!ReadNumberWord(t.text, t.value, a_error)) return false;
            } else if (IsHexWord(t.text)) {
                t.kind = TokenKind::Number;
                t.fromWord = true;
                if (!ReadNumberWord(t.text, t.value, a_error)) return false;
            } else {
                t.kind = TokenKind::Name;
            }
            a_tokens.push_back(std::move(t));
        } else if (c == '"') {
            Token t;
            t.kind = TokenKind::String;
            if (!ReadQuoted(a_line, pos, t.text, a_error)) return false;
            a_tokens.push_back(std::move(t));
        } else if (c == '\'') {
            Token t;
            t.kind = TokenKind::Number;
            const size_t start = pos;
            std::string chars;
            if (!ReadQuoted(a_line, pos, chars, a_error)) return false;
            if (chars.size() != 1) {
                a_error = "a character constant holds exactly one character";
                return false;
            }
            // The text keeps the constant as written, quotes included: 'A' gives text "'A'" and
            // value 65.
            t.text = std::string(a_line.substr(start, pos - start));
            // The cast goes through unsigned char, so a byte above 7FH gives 128-255 rather than a
            // negative value.
            t.value = static_cast<unsigned char>(chars[0]);
            a_tokens.push_back(std::move(t));
        } else if (IsPunct(c)) {
            Token t;
            t.kind = TokenKind::Punct;
            t.text = std::string(1, c);
            a_tokens.push_back(std::move(t));
            ++pos;
        } else {
            a_error = "unexpected character '" + Printable(c) + "'";
            return false;
        }
    }
    return true;
}

} // namespace zqasm
