// ColourPopupPalette: the 20 colours the colour buttons' popup offers, each with a
// recency rank (1 the most recently chosen, 20 the least). A colour from the system's
// chooser that is not among them replaces the least recently chosen cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class ColourPopupPalette {
public:
    static constexpr int CELLS = 20;

    ColourPopupPalette();

    uint32_t Colour(int a_cell) const { return m_colours[size_t(a_cell)]; }
    int Rank(int a_cell) const { return m_ranks[size_t(a_cell)]; }

    // Cell a_cell becomes rank 1; the cells ranked before it move one down. Its colour.
    uint32_t Choose(int a_cell);
    // The cell holding a_colour, or the least recently chosen one given a_colour, is
    // chosen. Its index.
    int ChooseOther(uint32_t a_colour);

private:
    std::array<uint32_t, CELLS> m_colours;
    std::array<int, CELLS> m_ranks;
};
