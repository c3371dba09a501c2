/*
 * Builds the 16-entry palette from the off colour to the on colour, stepping each byte channel by
 * a truncated fifteenth.
 */
#include "plugins/lcd/model/GrayPalette.h"

GrayPalette BuildGrayPalette(uint32_t a_f0, uint32_t a_f1)
{
    GrayPalette palette = {};
    palette[0] = a_f0 & 0x00FFFFFFu;
    palette[15] = a_f1;
    for (uint32_t k = 1; k < 15; ++k) {
        uint32_t colour = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t c0 = int32_t((a_f0 >> shift) & 0xFFu);
            const int32_t c1 = int32_t((a_f1 >> shift) & 0xFFu);
            // With c0 0 and c1 100, step is 6, so entry 14 is 84 rather than 93; a falling channel
            // gets a negative step.
            const int32_t step = (c1 - c0) / 15;
            colour |= (uint32_t(c0 + int32_t(k) * step) & 0xFFu) << shift;
        }
        palette[k] = colour;
    }
    return palette;
}
