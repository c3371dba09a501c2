#include "plugins/keyboard/model/XkbKeyCodes.h"

namespace {

constexpr uint32_t XKB_OFFSET = 8;

struct ExtendedKey {
    uint32_t linuxCode;
    int32_t scanCode;
};

// Linux input codes of the 0xE0-prefixed keys and set-1 code + 128.
const ExtendedKey EXTENDED_KEYS[] = {
    {96, 156},  // keypad Enter
    {97, 157},  // right Ctrl
    {98, 181},  // keypad /
    {99, 183},  // Print Screen
    {100, 184}, // right Alt
    {102, 199}, // Home
    {103, 200}, // Up
    {104, 201}, // Page Up
    {105, 203}, // Left
    {106, 205}, // Right
    {107, 207}, // End
    {108, 208}, // Down
    {109, 209}, // Page Down
    {110, 210}, // Insert
    {111, 211}, // Delete
    {119, 197}, // Pause
    {125, 219}, // left Windows
    {126, 220}, // right Windows
    {127, 221}, // Menu
};

bool IsPlainSetOneCode(uint32_t a_code)
{
    return (a_code >= 1 && a_code <= 83) || (a_code >= 86 && a_code <= 88);
}

} // namespace

std::optional<int32_t> ScanCodeOfXkbKeycode(uint32_t a_keycode)
{
    if (a_keycode < XKB_OFFSET) return std::nullopt;
    uint32_t code = a_keycode - XKB_OFFSET;
    if (IsPlainSetOneCode(code)) return int32_t(code);
    for (const ExtendedKey& key : EXTENDED_KEYS)
        if (key.linuxCode == code) return key.scanCode;
    return std::nullopt;
}

std::optional<uint32_t> XkbKeycodeOfScanCode(int32_t a_scanCode)
{
    if (a_scanCode >= 0 && IsPlainSetOneCode(uint32_t(a_scanCode))) return uint32_t(a_scanCode) + XKB_OFFSET;
    for (const ExtendedKey& key : EXTENDED_KEYS)
        if (key.scanCode == a_scanCode) return key.linuxCode + XKB_OFFSET;
    return std::nullopt;
}
