/*
 * Turns a panel snapshot and the display memory into per-dot gray levels, and gives the window's
 * client size and each dot's pixel origin. ComputeDotLevels reads one byte per page for each row
 * and byte column, then sums the page weights bit by bit. PanelClientSize and PlaceDot share a
 * 2-pixel margin and the same pitch, so a dot in range ends 2 pixels inside the far edge.
 */
#include "plugins/lcd/model/DotLevels.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t FULL_MEMORY = 65536;

int32_t Extent(int32_t a_count, int32_t a_dot, int32_t a_space)
{
    // For 16 columns with dotWidth 3 and dotSpace 1, this gives 48 + 15 + 4 = 67.
    const int64_t extent = int64_t(a_count) * a_dot + int64_t(a_count - 1) * a_space + 4;
    // A count of 0 makes the gap term negative: 0 - 1 + 4 = 3, which is raised to 4.
    return int32_t(std::max<int64_t>(extent, 4));
}

} // namespace

DotLevels ComputeDotLevels(const PanelSnapshot& a_panel, const uint8_t* a_pMemory, int64_t a_size)
{
    DotLevels out;
    // Partial bytes are dropped, so 17 columns give 2 bytes, which is 16 drawn columns.
    const int32_t bytesPerRow = std::max(a_panel.columns, 0) / 8;
    const int32_t rows = std::max(a_panel.rows, 0);
    // When the display is off, the full grid is zero and memory is never read, even with no pages
    // or null memory.
    if (!a_panel.displayOn) {
        out.rows = rows;
        out.columns = bytesPerRow * 8;
        out.levels.assign(size_t(out.rows) * size_t(out.columns), 0);
        return out;
    }
    const LcdMatrixConfig& config = a_panel.config;
    if (config.pageCount <= 0 || a_pMemory == nullptr || a_size < FULL_MEMORY) return out;

    uint32_t weightSum = 0;
    for (int p = 0; p < config.pageCount; ++p) weightSum += a_panel.pageWeight[size_t(p)];
    // If every weight is 0, this avoids a division by zero; each v is then 0, so every level is 0.
    if (weightSum == 0) weightSum = 1;

    out.rows = rows;
    out.columns = bytesPerRow * 8;
    out.levels.assign(size_t(out.rows) * size_t(out.columns), 0);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t j = 0; j < bytesPerRow; ++j) {
            uint8_t bytes[LCD_MAX_PAGES] = {};
            for (int p = 0; p < config.pageCount; ++p) {
                // 64-bit arithmetic keeps a large rowStride from overflowing. Addresses outside
                // the memory leave the byte at 0.
                const int64_t address = int64_t(config.pageAddress[size_t(p)]) + int64_t(r) * a_panel.rowStride + j;
                if (address >= 0 && address < a_size) bytes[p] = a_pMemory[address];
            }
            for (int bit = 0; bit < 8; ++bit) {
                uint32_t v = 0;
                for (int p = 0; p < config.pageCount; ++p) {
                    if ((bytes[p] >> bit) & 1u) v += a_panel.pageWeight[size_t(p)];
                }
                // This is integer ceiling division. With weights 1 and 2 and only the weight-1
                // page set: (15 + 2) / 3 = 5.
                const uint32_t level = (15u * v + weightSum - 1u) / weightSum;
                out.levels[size_t(r) * size_t(out.columns) + size_t(8 * j + bit)] = uint8_t(std::min(level, 15u));
            }
        }
    }
    return out;
}

ClientSize PanelClientSize(int32_t a_rows, int32_t a_columns, const LcdMatrixConfig& a_config)
{
    return {Extent(a_columns, a_config.dotWidth, a_config.dotSpace),
            Extent(a_rows, a_config.dotHeight, a_config.dotSpace)};
}

bool PictureWithinBudget(ClientSize a_size)
{
    // The 64-bit product keeps large sides from overflowing int32_t.
    return int64_t(a_size.width) * a_size.height <= LCD_MAX_PICTURE_PIXELS;
}

std::string PictureTooLargeText(ClientSize a_size)
{
    // snprintf rather than std::to_string, whose digit table would keep the library loaded.
    char text[200];
    std::snprintf(text, sizeof text,
                  "The panel's picture of %d x %d pixels is larger than the limit of %lld pixels: the dots are "
                  "not drawn. Make Width, Height or Space smaller.",
                  int(a_size.width), int(a_size.height), static_cast<long long>(LCD_MAX_PICTURE_PIXELS));
    return text;
}

DotOrigin PlaceDot(int32_t a_row, int32_t a_column, const LcdMatrixConfig& a_config, ClientSize a_client)
{
    // Take 16 columns, dotWidth 4 and dotSpace 1 (client width 83). Column 3 has along = 17.
    // Mirrored, x = 83 - 17 - 4 = 62, which is column 12's unmirrored place.
    const int32_t along = 2 + a_column * (a_config.dotWidth + a_config.dotSpace);
    const int32_t down = 2 + a_row * (a_config.dotHeight + a_config.dotSpace);
    DotOrigin o;
    // A mirrored dot keeps its distance from the opposite edge: its right (bottom) edge
    // lies where its left (top) edge would lie from the other side.
    o.x = a_config.segMirror ? a_client.width - along - a_config.dotWidth : along;
    o.y = a_config.comMirror ? a_client.height - down - a_config.dotHeight : down;
    return o;
}
