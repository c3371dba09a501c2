/*
 * Formats cycles and milliseconds unsigned, e.g. 5000 and 2 as "5000/2*1000".
 */
#include "project/TimeText.h"

#include <cstdio>

std::string TimeText(uint32_t a_cycles, uint32_t a_milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u*1000", unsigned(a_cycles), unsigned(a_milliseconds));
    return text;
}
