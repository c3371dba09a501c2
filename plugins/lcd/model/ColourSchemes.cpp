/*
 * Holds the five fixed schemes and switches a ColourState between them or to its custom colours.
 */
#include "plugins/lcd/model/ColourSchemes.h"

namespace {

constexpr ColourSet SCHEMES[SCHEME_COUNT] = {
    {0x00638E73, 0x00ADAD97, 0x0077A287, 0x00000000},
    {0x00000000, 0x00BBC91C, 0x001E1E1E, 0x0000FF00},
    {0x00000000, 0x0023545C, 0x001E1E1E, 0x0025E7FF},
    {0x00000000, 0x00702636, 0x001E1E1E, 0x00FF7895},
    {0x00000000, 0x00BDBDFF, 0x001E1E1E, 0x000000FF},
};

} // namespace

ColourSet SchemeColours(uint32_t a_number)
{
    return SCHEMES[a_number < SCHEME_COUNT ? a_number : 0];
}

bool ApplySchemeSelection(ColourState& a_state, uint32_t a_selection)
{
    // Picking the fixed scheme already in use returns false and changes nothing, while picking the
    // custom scheme always recomputes inUse.
    if (a_selection == a_state.colorNumber && a_selection != CUSTOM_SCHEME) return false;
    a_state.colorNumber = a_selection;
    // A selection of 5 or above copies the custom colours.
    a_state.inUse = a_selection < SCHEME_COUNT ? SchemeColours(a_selection) : a_state.custom;
    return true;
}
