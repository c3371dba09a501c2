// X keyboard (xkb) keycodes, which Linux desktops hand to applications as a key's native
// scan code (xcb, wayland), against PC set-1 scan codes. An xkb keycode is the Linux
// input code + 8; Linux input codes 1..88 are the set-1 codes themselves, the keys that
// set 1 prefixes with 0xE0 come later.
#pragma once

#include <cstdint>
#include <optional>

std::optional<int32_t> ScanCodeOfXkbKeycode(uint32_t a_keycode);
std::optional<uint32_t> XkbKeycodeOfScanCode(int32_t a_scanCode);
