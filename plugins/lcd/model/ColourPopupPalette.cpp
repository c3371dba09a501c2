/*
 * Keeps the popup colours with recency ranks that begin as a permutation of 1 to 20. Choose moves
 * one cell to rank 1. ChooseOther reuses a matching cell or overwrites the rank-20 cell, then
 * chooses it.
 */
#include "plugins/lcd/model/ColourPopupPalette.h"

ColourPopupPalette::ColourPopupPalette()
    : m_colours{0x00000000, 0x00000080, 0x00008000, 0x00008080, 0x00800000, 0x00800080, 0x00808000,
                0x00C0C0C0, 0x00C0DCC0, 0x00F0CAA6, 0x00F0FBFF, 0x00A4A0A0, 0x00808080, 0x000000FF,
                0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FF00FF, 0x00FFFF00, 0x00FFFFFF},
      m_ranks{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2}
{
}

uint32_t ColourPopupPalette::Choose(int a_cell)
{
    const int rank = m_ranks[size_t(a_cell)];
    // Only the cells ranked ahead of the chosen one move. Choosing the cell ranked 4 turns ranks
    // 1-3 into 2-4, while ranks 5-20 stay.
    for (int& r : m_ranks) {
        if (r < rank) ++r;
    }
    m_ranks[size_t(a_cell)] = 1;
    return m_colours[size_t(a_cell)];
}

int ColourPopupPalette::ChooseOther(uint32_t a_colour)
{
    int cell = -1;
    for (int i = 0; i < CELLS && cell < 0; ++i) {
        if (m_colours[size_t(i)] == a_colour) cell = i;
    }
    for (int i = 0; i < CELLS && cell < 0; ++i) {
        if (m_ranks[size_t(i)] == CELLS) {
            cell = i;
            m_colours[size_t(i)] = a_colour;
        }
    }
    Choose(cell);
    return cell;
}
