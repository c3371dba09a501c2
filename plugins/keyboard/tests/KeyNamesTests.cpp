/*
 * Checks KeyCodeOfText, which turns a key's name or a single printable character into its scan
 * code, and the xkb keycode mapping in both directions. Names match in any letter case; a
 * character gives the key that types it, shifted or not; any other text gives no code. Each table
 * row pairs a text with the code it must give, or with none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/keyboard/model/KeyNames.h"
#include "plugins/keyboard/model/XkbKeyCodes.h"

namespace {

struct KeyRow {
    const char* text;
    std::optional<int32_t> code;
};

// All 57 names, in varied letter case.
const KeyRow NAMED_ROWS[] = {
    {"backspace", 14}, {"ESC", 1},         {"Enter", 28},   {"return", 28},   {"LEFT", 203},  {"right", 205},
    {"up", 200},       {"down", 208},      {"pageup", 201}, {"PageDown", 209}, {"home", 199}, {"End", 207},
    {"ins", 210},      {"DEL", 211},       {"numlock", 69}, {"NUM7", 71},     {"num8", 72},   {"NUM9", 73},
    {"NUM-", 74},      {"NUM4", 75},       {"NUM5", 76},    {"NUM6", 77},     {"NUM+", 78},   {"NUM1", 79},
    {"NUM2", 80},      {"NUM3", 81},       {"NUM0", 82},    {"numins", 82},   {"NUM.", 83},   {"NUMDel", 83},
    {"NumEnter", 156}, {"NUM*", 55},       {"NUM/", 181},   {"Tab", 15},      {"caplock", 58}, {"LShift", 42},
    {"rshift", 54},    {"LCtrl", 29},      {"RCTRL", 157},  {"LAlt", 56},     {"RAlt", 184},  {"lwin", 219},
    {"RWin", 220},     {"app", 221},       {"space", 57},   {"F1", 59},       {"f2", 60},     {"F3", 61},
    {"F4", 62},        {"F5", 63},         {"F6", 64},      {"F7", 65},       {"F8", 66},     {"F9", 67},
    {"F10", 68},       {"f11", 87},        {"F12", 88},
};

// A shifted character and its plain one share a key: "!" and "1" both give 2, "(" and "0" would
// give 10 and 11 as their rows show.
const KeyRow CHARACTER_ROWS[] = {
    {"a", 30},  {"A", 30},  {"1", 2},   {"!", 2},   {";", 39},  {":", 39},  {"`", 41},  {"~", 41},
    {"0", 11},  {")", 11},  {"-", 12},  {"_", 12},  {"=", 13},  {"+", 13},  {"q", 16},  {"P", 25},
    {"[", 26},  {"{", 26},  {"]", 27},  {"}", 27},  {"l", 38},  {"'", 40},  {"\"", 40}, {"\\", 43},
    {"|", 43},  {"z", 44},  {"M", 50},  {",", 51},  {"<", 51},  {".", 52},  {">", 52},  {"/", 53},
    {"?", 53},  {"@", 3},   {"#", 4},   {"$", 5},   {"%", 6},   {"^", 7},   {"&", 8},   {"*", 9},
    {"(", 10},
};

// Side-less modifiers, unknown names, "NUM" alone, two characters, a space, empty text and bytes
// outside printable ASCII give no code. Space has its key only under the name "space".
const KeyRow REFUSED_ROWS[] = {
    {"ctrl", {}}, {"shift", {}}, {"F13", {}}, {"NUM", {}}, {"ab", {}}, {" ", {}}, {"", {}}, {"\x7f", {}},
    {"\xe4", {}},
};

TEST(KeyNames, EveryNameGivesItsCode)
{
    for (const KeyRow& row : NAMED_ROWS) EXPECT_EQ(KeyCodeOfText(row.text), row.code) << row.text;
}

TEST(KeyNames, OnePrintableCharacterGivesTheKeyThatCarriesIt)
{
    for (const KeyRow& row : CHARACTER_ROWS) EXPECT_EQ(KeyCodeOfText(row.text), row.code) << row.text;
    // Every printable character has its key.
    for (char ch = 33; ch < 127; ++ch) EXPECT_TRUE(KeyCodeOfText(std::string(1, ch))) << ch;
}

TEST(KeyNames, OtherTextsAreRefused)
{
    for (const KeyRow& row : REFUSED_ROWS) EXPECT_EQ(KeyCodeOfText(row.text), row.code) << row.text;
}

// Every named key must have a keycode that leads back to its own code. Codes up to 88 are their
// own Linux input codes, so A gives 30 + 8 = 38; right Ctrl, an extended key, does not follow that
// sum and gives 105. Keycodes 0 and 8 name no key.
TEST(XkbKeyCodes, EveryNamedKeyHasAKeycodeThatLeadsBack)
{
    for (const KeyRow& row : NAMED_ROWS) {
        std::optional<uint32_t> keycode = XkbKeycodeOfScanCode(*row.code);
        ASSERT_TRUE(keycode) << row.text;
        EXPECT_EQ(ScanCodeOfXkbKeycode(*keycode), row.code) << row.text;
    }
    EXPECT_EQ(XkbKeycodeOfScanCode(30), 38u); // A
    EXPECT_EQ(XkbKeycodeOfScanCode(157), 105u); // right Ctrl
    EXPECT_EQ(ScanCodeOfXkbKeycode(0), std::nullopt);
    EXPECT_EQ(ScanCodeOfXkbKeycode(8), std::nullopt);
}

} // namespace
