/*
 * Renders a frame by looking up each dot in the line-buffer ring and filling a size × size block
 * for each dot that is on, over a background of QV_DOT_OFF.
 */
#include "plugins/display/model/QvPicture.h"

#include <algorithm>

bool QvDotOn(const QvFrame& a_frame, uint32_t a_x, uint32_t a_y)
{
    // For example, startLine 30 and y 5 give ring row 3, which is page 0, bit 3.
    const uint32_t row = (a_frame.startLine + a_y) % QV_RING_ROWS;
    const uint32_t page = row / 8;
    const uint8_t cell = a_frame.lineBuffer[page * QV_PAGE_COLUMNS + a_x % QV_PAGE_COLUMNS];
    return ((cell >> (row % 8)) & 1) != 0;
}

QvPixels RenderQvPicture(const QvFrame& a_frame, int32_t a_size)
{
    const int32_t size = std::max(a_size, 1);
    // The geometry registers only ever hold 64 × 32 or 80 × 16; clamp all the same so a
    // frame built by hand cannot index past the buffer.
    const uint32_t columns = std::min(a_frame.columns, QV_PAGE_COLUMNS);
    const uint32_t rows = std::min(a_frame.rows, QV_RING_ROWS);
    QvPixels picture;
    picture.width = int32_t(columns) * size;
    picture.height = int32_t(rows) * size;
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height), QV_DOT_OFF);
    if (!a_frame.displayOn) return picture;
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t x = 0; x < columns; ++x) {
            if (!QvDotOn(a_frame, x, y)) continue;
            for (int32_t dy = 0; dy < size; ++dy) {
                // Each dot covers size consecutive pixel rows, and each run starts size * x pixels
                // into its row.
                uint32_t* line = &picture.pixels[(size_t(y) * size + dy) * size_t(picture.width)];
                std::fill_n(line + size_t(x) * size, size, QV_DOT_ON);
            }
        }
    }
    return picture;
}
