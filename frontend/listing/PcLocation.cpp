/*
 * Finds the PC's line in one pass over the lines, stopping at the first exact address match.
 */
#include "frontend/listing/PcLocation.h"

#include "project/ListFileRead.h"

PcLocation LocatePcLine(const ListLine* a_pLines, size_t a_nCount, uint16_t a_pc)
{
    int nearest = -1;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < a_nCount; ++i) {
        const int64_t address = a_pLines[i].address;
        if (address == a_pc) return PcLocation{static_cast<int>(i), false};
        if (address < a_pc && a_pc - address < bestDistance) {
            bestDistance = a_pc - address;
            nearest = static_cast<int>(i);
        }
    }
    // With no line below PC, nearest stays -1 and nothing counts as inserted.
    return PcLocation{nearest, nearest >= 0};
}
