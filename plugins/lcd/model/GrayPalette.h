// The 16 gray levels between the colour of a dot that is off (FColor0, level 0) and one
// fully on (FColor1, level 15). Colours are 0x00BBGGRR.
#pragma once

#include <array>
#include <cstdint>

using GrayPalette = std::array<uint32_t, 16>;

// Level 0 is a_f0 without its top byte, level 15 is a_f1 as given; each channel of level
// k steps by (f1 - f0) / 15, truncated toward zero, modulo 256.
GrayPalette BuildGrayPalette(uint32_t a_f0, uint32_t a_f1);
