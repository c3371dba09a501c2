// DotLevels: display RAM bits to gray levels, and where each dot lies in the window.
//
// Row r, byte j of page p is the memory byte pageAddress[p] + r * rowStride + j; its bit
// 0 is column 8j, bit 7 column 8j + 7. A dot's value v is the sum of the weights of the
// pages whose bit is set, and its level is 15 * v / weightSum rounded up, so k pages of
// equal weight give ceil(15 * n / k) for n pages set. Only whole bytes are drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/lcd/model/LcdPanel.h"

struct DotLevels {
    int32_t rows = 0;
    int32_t columns = 0;          // the drawn columns: 8 * (panel columns / 8)
    std::vector<uint8_t> levels;  // rows * columns levels 0-15, row by row
    uint8_t At(int32_t a_row, int32_t a_column) const { return levels[size_t(a_row * columns + a_column)]; }
};

// The levels of every drawn dot. a_pMemory null or a_size below 65536 gives no dots (and
// so does a panel without pages while the display is on). A display that is off gives
// level 0 everywhere. Bytes beyond the memory's end read as 0.
DotLevels ComputeDotLevels(const PanelSnapshot& a_panel, const uint8_t* a_pMemory, int64_t a_size);

// The window's client size for the panel: columns * dotWidth + (columns - 1) * dotSpace
// + 4 by the same for rows, never below 4.
struct ClientSize {
    int32_t width = 0;
    int32_t height = 0;
};
ClientSize PanelClientSize(int32_t a_rows, int32_t a_columns, const LcdMatrixConfig& a_config);

// The most pixels a panel's picture may have: 4,194,304, 16 MB as 32-bit pixels. A chip
// panel needs far less (64 x 48 dots of 16 pixels with gaps of 4 take 1.2 million); the
// largest dots and gaps the configuration accepts on such a panel would take gigabytes.
inline constexpr int64_t LCD_MAX_PICTURE_PIXELS = int64_t(4) << 20;
bool PictureWithinBudget(ClientSize a_size);
// What the window says, in place of the dots, about a picture past the budget.
std::string PictureTooLargeText(ClientSize a_size);

// The top-left pixel of dot (row, column) in a client area of a_client, mirrors applied.
struct DotOrigin {
    int32_t x = 0;
    int32_t y = 0;
};
DotOrigin PlaceDot(int32_t a_row, int32_t a_column, const LcdMatrixConfig& a_config, ClientSize a_client);
