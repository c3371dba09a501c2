// The colours the window uses and the five ready-made schemes; scheme 5 is the user's own
// (the custom colours). Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>

struct ColourSet {
    uint32_t bk0 = 0; // background while backlight is 0
    uint32_t bk1 = 0; // background while backlight is 1
    uint32_t f0 = 0;  // a dot that is off
    uint32_t f1 = 0;  // a dot fully on
    bool operator==(const ColourSet&) const = default;
};

inline constexpr uint32_t SCHEME_COUNT = 5;
inline constexpr uint32_t CUSTOM_SCHEME = 5;
inline constexpr uint32_t WHITE = 0x00FFFFFF;

// Scheme 0-4; any other number gives scheme 0.
ColourSet SchemeColours(uint32_t a_number);

// The colours in use, the scheme they came from and the custom colours.
struct ColourState {
    uint32_t colorNumber = 0;
    ColourSet inUse = SchemeColours(0);
    ColourSet custom = {WHITE, WHITE, WHITE, WHITE};
};

// The colour dialog's OK: takes a_selection when it differs from the scheme in use or
// is the custom one. True when the colours were recomputed (the window must repaint).
bool ApplySchemeSelection(ColourState& a_state, uint32_t a_selection);
