// QvFrame: what one picture of the QV5820 is made of — the line buffer and the geometry
// registers — copied out of the controller so that drawing never reads a buffer the
// simulation is writing.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint32_t QV_PAGES = 4;
inline constexpr uint32_t QV_PAGE_COLUMNS = 80;
inline constexpr uint32_t QV_LINE_BUFFER_SIZE = QV_PAGES * QV_PAGE_COLUMNS;
// The line buffer is a ring of 32 pixel rows.
inline constexpr uint32_t QV_RING_ROWS = QV_PAGES * 8;

struct QvFrame {
    std::array<uint8_t, QV_LINE_BUFFER_SIZE> lineBuffer{};
    uint32_t startLine = 0; // 0-31
    uint32_t columns = 64;  // 64 or 80
    uint32_t rows = 32;     // 32 or 16
    bool displayOn = false;
};
