// The QV5820 picture: columns × rows dots taken from the line-buffer ring, each drawn as
// a square of size × size pixels, into a plain pixel buffer of 0x00BBGGRR colours.
//
// Dot (x, y) is ring row n = startLine + y (mod 32): bit n mod 8 of the byte at page
// n / 8, column x. A display that is off shows every dot off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/display/model/QvFrame.h"

inline constexpr uint32_t QV_DOT_OFF = 0x0077A287;
inline constexpr uint32_t QV_DOT_ON = 0x00000000;

struct QvPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // row by row, width × height
    uint32_t At(int32_t a_x, int32_t a_y) const { return pixels[size_t(a_y) * size_t(width) + size_t(a_x)]; }
};

// Whether dot (a_x, a_y) of the frame is on (the display's on/off aside).
bool QvDotOn(const QvFrame& a_frame, uint32_t a_x, uint32_t a_y);

// a_size below 1 is taken as 1.
QvPixels RenderQvPicture(const QvFrame& a_frame, int32_t a_size);
