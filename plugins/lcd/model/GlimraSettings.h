// The LCD window's settings in the user's settings store, key software\torvane\GLIMRA:
// the window's rectangle (Mx1, Mx2 left and right, My1, My2 top and bottom), the scheme
// in use (ColorNumber), its colours and the custom colours, all 32-bit numbers.
#pragma once

#include <cstdint>

#include "plugins/lcd/model/ColourSchemes.h"

struct WindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What restoring found. On a failure (no key, a value missing or not a number) the
// reading stops there and the scheme falls back to 0, while what was already taken (the
// rectangle, the custom colours read so far) stays.
struct RestoredSettings {
    bool hasRect = false;
    WindowRect rect;
    int customRead = 0; // how many of the custom colours bk0, bk1, f0, f1 were read
    ColourState colours;
};

RestoredSettings RestoreGlimraSettings();

// Writes every value in order; a failure stops the writing silently.
void SaveGlimraSettings(const WindowRect& a_rect, const ColourState& a_colours);
