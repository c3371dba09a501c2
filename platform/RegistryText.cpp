/*
 * Turns a RegistryTree into the store's text and back. Format walks the tree's keys in order and
 * writes one bracketed section per key, escaping key names with %HH and quoted names and strings
 * with backslash escapes. Parse reads line by line, remembering the key of the current section,
 * and drops any line it cannot read while setting a_damaged. The helpers below come in pairs:
 * AppendQuoted with TakeQuoted, AppendKeyName with ParseSection, and the dword writer in Format
 * with ParseData, so each form the writer produces is one the reader accepts.
 */
#include "platform/RegistryText.h"

#include <optional>

namespace {

const char HEADER[] =
    "; Torvane settings store: one [key] per section, its values below it.\n"
    "; \"name\"=dword:0000002a is a number, \"name\"=\"text\" a string, @ the unnamed value.\n";

// Lowercase digits for writing. HexValue reads either case, so uppercase digits typed in by hand
// still parse.
const char HEX[] = "0123456789abcdef";

// -1 marks a byte that is not a hex digit, and every caller refuses the text when it gets it.
int HexValue(char a_c)
{
    if (a_c >= '0' && a_c <= '9') return a_c - '0';
    if (a_c >= 'a' && a_c <= 'f') return a_c - 'a' + 10;
    if (a_c >= 'A' && a_c <= 'F') return a_c - 'A' + 10;
    return -1;
}

bool IsControl(char a_c)
{
    return uint8_t(a_c) < 0x20 || uint8_t(a_c) == 0x7F;
}

// Writes a_text so it stays on one line: a tab becomes \t and byte 0x01 becomes \x01, while bytes
// of 0x80 and up pass through unchanged.
void AppendQuoted(std::string& a_out, std::string_view a_text)
{
    a_out += '"';
    for (const char c : a_text) {
        switch (c) {
        case '\\': a_out += "\\\\"; break;
        case '"': a_out += "\\\""; break;
        case '\n': a_out += "\\n"; break;
        case '\r': a_out += "\\r"; break;
        case '\t': a_out += "\\t"; break;
        default:
            if (IsControl(c)) {
                a_out += "\\x";
                a_out += HEX[uint8_t(c) >> 4];
                a_out += HEX[uint8_t(c) & 15];
            } else {
                a_out += c;
            }
        }
    }
    a_out += '"';
}

// Escapes only what the section syntax gives a meaning to. A backslash would split the key, so a
// key named a\b is written a%5cb, and '%' itself becomes %25 so a literal percent is never
// misread.
void AppendKeyName(std::string& a_out, std::string_view a_name)
{
    for (const char c : a_name) {
        if (c == '%' || c == '\\' || IsControl(c)) {
            a_out += '%';
            a_out += HEX[uint8_t(c) >> 4];
            a_out += HEX[uint8_t(c) & 15];
        } else {
            a_out += c;
        }
    }
}

// Reads a quoted text at the start of a_rest and removes it from a_rest.
std::optional<std::string> TakeQuoted(std::string_view& a_rest)
{
    if (a_rest.empty() || a_rest[0] != '"') return std::nullopt;
    std::string text;
    size_t i = 1;
    for (; i < a_rest.size() && a_rest[i] != '"'; ++i) {
        if (a_rest[i] != '\\') {
            text += a_rest[i];
            continue;
        }
        // A backslash as the last byte leaves the text unterminated, so it is refused.
        if (++i == a_rest.size()) return std::nullopt;
        switch (a_rest[i]) {
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            // \x needs two more bytes after the x, so "\x4" at the end of the line is refused
            // rather than read as one digit.
            if (i + 2 >= a_rest.size()) return std::nullopt;
            const int high = HexValue(a_rest[i + 1]);
            const int low = HexValue(a_rest[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            text += char(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    // The loop ran out without finding a closing quote, so the text is refused and a_rest is left
    // as it was.
    if (i == a_rest.size()) return std::nullopt;
    // Drops the closing quote as well, so the caller sees what follows it, such as the '='.
    a_rest.remove_prefix(i + 1);
    return text;
}

// Reads the text after '=': either one whole quoted string, or "dword:" in any letter case
// followed by 1 to 8 hex digits, so dword:0000002a gives 42. Allowing at most eight digits keeps
// the number within 32 bits, so it cannot overflow.
std::optional<RegistryValue> ParseData(std::string_view a_data)
{
    if (!a_data.empty() && a_data[0] == '"') {
        std::optional<std::string> text = TakeQuoted(a_data);
        // Bytes after the closing quote make the line unreadable; it is not taken as a shortened
        // string.
        if (!text || !a_data.empty()) return std::nullopt;
        return RegistryValue::String(*text);
    }
    const std::string_view prefix = "dword:";
    if (a_data.size() <= prefix.size() || a_data.size() > prefix.size() + 8) return std::nullopt;
    if (RegistryTree::Fold(a_data.substr(0, prefix.size())) != prefix) return std::nullopt;
    uint32_t number = 0;
    for (const char c : a_data.substr(prefix.size())) {
        const int digit = HexValue(c);
        if (digit < 0) return std::nullopt;
        number = number * 16 + uint32_t(digit);
    }
    return RegistryValue::Dword(number);
}

// Turns the text between the brackets into a path: "a\b" gives {"a","b"}, and "a%5cb" gives the
// single name a\b. An empty text is the root. An empty part (a doubled, leading or trailing
// backslash) or more than MAX_DEPTH parts is refused.
std::optional<RegistryPath> ParseSection(std::string_view a_inner)
{
    RegistryPath path;
    if (a_inner.empty()) return path;
    std::string part;
    // The loop runs one step past the end so that the last part is pushed by the same branch as
    // the others.
    for (size_t i = 0; i <= a_inner.size(); ++i) {
        if (i == a_inner.size() || a_inner[i] == '\\') {
            if (part.empty() || path.size() == RegistryTree::MAX_DEPTH) return std::nullopt;
            path.push_back(std::move(part));
            part.clear();
        } else if (a_inner[i] == '%') {
            if (i + 2 >= a_inner.size()) return std::nullopt;
            const int high = HexValue(a_inner[i + 1]);
            const int low = HexValue(a_inner[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            part += char(high * 16 + low);
            i += 2;
        } else {
            part += a_inner[i];
        }
    }
    return path;
}

// Trims spaces and tabs at both ends and a carriage return at the end, so files with CRLF line
// endings read the same.
std::string_view Trim(std::string_view a_line)
{
    while (!a_line.empty() && (a_line.front() == ' ' || a_line.front() == '\t')) a_line.remove_prefix(1);
    while (!a_line.empty() && (a_line.back() == ' ' || a_line.back() == '\t' || a_line.back() == '\r')) {
        a_line.remove_suffix(1);
    }
    return a_line;
}

} // namespace

RegistryTree RegistryText::Parse(std::string_view a_text, bool& a_damaged)
{
    a_damaged = false;
    RegistryTree tree;
    RegistryTree::Key* section = nullptr; // none before the first section or after a bad one
    if (a_text.substr(0, 3) == "\xEF\xBB\xBF") a_text.remove_prefix(3);
    while (!a_text.empty()) {
        const size_t end = a_text.find('\n');
        const std::string_view line = Trim(a_text.substr(0, end));
        // The last line does not need to end in a newline.
        a_text.remove_prefix(end == std::string_view::npos ? a_text.size() : end + 1);
        if (line.empty() || line[0] == ';') continue;

        // A bad section header sets section to null. Every value line up to the next good header
        // is then dropped and flagged, rather than filed under the previous key.
        if (line[0] == '[') {
            const std::optional<RegistryPath> path =
                line.back() == ']' && line.size() >= 2 ? ParseSection(line.substr(1, line.size() - 2)) : std::nullopt;
            bool added = false;
            section = path ? tree.MakeKey(*path, added) : nullptr;
            if (section == nullptr) a_damaged = true;
            continue;
        }

        std::string_view rest = line;
        std::optional<std::string> name;
        // '@' stands for the unnamed value, whose name is the empty string.
        if (rest[0] == '@') {
            name.emplace();
            rest.remove_prefix(1);
        } else {
            name = TakeQuoted(rest);
        }
        rest = Trim(rest);
        if (section == nullptr || !name || rest.empty() || rest[0] != '=') {
            a_damaged = true;
            continue;
        }
        const std::optional<RegistryValue> value = ParseData(Trim(rest.substr(1)));
        if (!value) {
            a_damaged = true;
            continue;
        }
        // A name that appears twice under one key folds to the same entry, so the later line's
        // value wins and the first spelling is kept.
        RegistryTree::PutValue(*section, *name, *value);
    }
    return tree;
}

std::string RegistryText::Format(const RegistryTree& a_tree)
{
    std::string out = HEADER;
    a_tree.ForEachKey([&](const RegistryPath& a_path, const RegistryTree::Key& a_key) {
        if (a_path.empty() && a_key.values.empty()) return; // the root is implied
        // Every other key is written, even one with no values, so empty keys survive a round trip.
        out += "\n[";
        for (size_t i = 0; i < a_path.size(); ++i) {
            if (i != 0) out += '\\';
            AppendKeyName(out, a_path[i]);
        }
        out += "]\n";
        for (const auto& [foldedName, entry] : a_key.values) {
            const auto& [name, value] = entry;
            if (name.empty()) {
                out += '@';
            } else {
                AppendQuoted(out, name);
            }
            out += '=';
            if (value.type == RegistryType::Dword) {
                const uint32_t number = value.DwordValue();
                out += "dword:";
                // Writes eight digits from the top nibble down, so 100 is written dword:00000064.
                for (int shift = 28; shift >= 0; shift -= 4) out += HEX[(number >> shift) & 15];
            } else {
                AppendQuoted(out, value.data);
            }
            out += '\n';
        }
    });
    return out;
}
