// Key codes of the keyboard plug-in and the sizes that follow from them.
//
//   0 .. 255   PC keyboard keys, PC set-1 scan codes; 0xE0-prefixed keys at code + 128
//   256        the always-pressed pseudo-key of Short entries
//   257 + i    switch button i, i from 0 to MAX_SWITCHES - 1
#pragma once

#include <cstdint>

constexpr int32_t PC_KEY_COUNT = 256;
constexpr int32_t KEY_ALWAYS_PRESSED = 256;
constexpr int32_t KEY_FIRST_SWITCH = 257;
constexpr int32_t MAX_SWITCHES = 100;
constexpr int32_t MAX_SWITCH_GROUPS = 10;
constexpr int32_t KEY_STATE_COUNT = KEY_FIRST_SWITCH + MAX_SWITCHES; // 357

// Bit 7 of a key state: the key is down, or the switch is selected.
constexpr uint8_t KEY_DOWN = 0x80;
