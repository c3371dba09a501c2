#include "frontend/listing/PcContext.h"

#include <algorithm>

int ContextTopRow(int a_nRow, int a_nTop, int a_nVisible, int a_nCount)
{
    if (a_nVisible <= 0) return std::max(0, a_nRow);
    // The last lines of the view count as out of it: what follows the PC would be hidden.
    const int tail = std::min(3, a_nVisible / 4);
    if (a_nRow >= a_nTop && a_nRow < a_nTop + a_nVisible - tail) return a_nTop;
    const int top = a_nRow - a_nVisible / 3;
    return std::clamp(top, 0, std::max(0, a_nCount - a_nVisible));
}
