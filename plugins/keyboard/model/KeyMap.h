// The key map: which key connects which two pins, in the order of the lines that made
// the entries (the order Scan visits them).
#pragma once

#include <cstdint>
#include <vector>

struct KeyMapEntry {
    uint8_t scan;   // pin code of the scan line side
    uint8_t output; // pin code of the side whose level is read
    int32_t key;    // key code (KeyCodes.h)
    bool operator==(const KeyMapEntry&) const = default;
};

using KeyMap = std::vector<KeyMapEntry>;
