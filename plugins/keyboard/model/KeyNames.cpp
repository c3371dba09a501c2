/*
 * Turns the key text of a Def line into a key code. The named-key table is searched first, with
 * letter case ignored. Only a one-character text that matches no name is looked up in the US
 * layout rows. Anything else gives no value.
 */
#include "plugins/keyboard/model/KeyNames.h"

#include <iterator>

#include "project/ProjectText.h"

namespace {

struct NamedKey {
    const char* name;
    int32_t code;
};

// Some codes have two names: "enter" and "return" both give 28, and "NUM0" and "NUMIns" both give
// 82.
const NamedKey NAMED_KEYS[] = {
    {"backspace", 14}, {"esc", 1},        {"enter", 28},     {"return", 28},   {"left", 203},
    {"right", 205},    {"up", 200},       {"down", 208},     {"PageUp", 201},  {"PageDown", 209},
    {"Home", 199},     {"end", 207},      {"ins", 210},      {"del", 211},     {"NUMLOCK", 69},
    {"NUM7", 71},      {"NUM8", 72},      {"NUM9", 73},      {"NUM-", 74},     {"NUM4", 75},
    {"NUM5", 76},      {"NUM6", 77},      {"NUM+", 78},      {"NUM1", 79},     {"NUM2", 80},
    {"NUM3", 81},      {"NUM0", 82},      {"NUMIns", 82},    {"NUM.", 83},     {"NUMDel", 83},
    {"NUMEnter", 156}, {"NUM*", 55},      {"NUM/", 181},     {"tab", 15},      {"CapLock", 58},
    {"LShift", 42},    {"RShift", 54},    {"LCtrl", 29},     {"RCtrl", 157},   {"LAlt", 56},
    {"RAlt", 184},     {"LWin", 219},     {"RWin", 220},     {"APP", 221},     {"Space", 57},
    {"F1", 59},        {"F2", 60},        {"F3", 61},        {"F4", 62},       {"F5", 63},
    {"F6", 64},        {"F7", 65},        {"F8", 66},        {"F9", 67},       {"F10", 68},
    {"F11", 87},       {"F12", 88},
};
// Keeps the table at the 57 names that the header's description counts.
static_assert(std::size(NAMED_KEYS) == 57);

// Rows of the US layout: each character, unshifted and shifted, with its key.
struct CharacterKey {
    const char* characters;
    int32_t firstCode;
};

// The i-th character of a row gets firstCode + i. Each shifted row starts at the same code as the
// unshifted row before it, so a character and its shifted form share a key.
const CharacterKey CHARACTER_ROWS[] = {
    {"1234567890-=", 2}, {"!@#$%^&*()_+", 2}, {"qwertyuiop[]", 16}, {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30}, {"ASDFGHJKL:\"~", 30}, {"\\zxcvbnm,./", 43}, {"|ZXCVBNM<>?", 43},
};

} // namespace

std::optional<int32_t> KeyCodeOfCharacter(char a_ch)
{
    // Space and control characters are rejected here. Space has its own name, "Space". Where char
    // is signed, bytes above 127 are negative and fail the first test.
    if (a_ch < 33 || a_ch > 126) return std::nullopt;
    // Rows are scanned in order and the first match wins. For example, 'z' is at index 1 of
    // "\\zxcvbnm,./", so it gives 43 + 1 = 44.
    for (const CharacterKey& row : CHARACTER_ROWS)
        for (int i = 0; row.characters[i] != '\0'; ++i)
            if (row.characters[i] == a_ch) return row.firstCode + i;
    return std::nullopt;
}

std::optional<int32_t> KeyCodeOfText(const std::string& a_strText)
{
    for (const NamedKey& key : NAMED_KEYS)
        if (EqualsNoCase(a_strText, key.name)) return key.code;
    // Single characters are tried only after the names, but no name is one character long, so the
    // order changes no result.
    if (a_strText.size() == 1) return KeyCodeOfCharacter(a_strText[0]);
    return std::nullopt;
}
