/*
 * Formats a rate in hertz as text: whole hertz, or kilohertz or megahertz with two decimals,
 * chosen by its size.
 */
#include "report/FrequencyText.h"

#include <cstdio>

std::string FrequencyText(uint32_t a_hz)
{
    char text[48];
    if (a_hz <= 1000) {
        std::snprintf(text, sizeof text, "%d%s", int(a_hz), "Hz");
    } else if (a_hz <= 1000000) {
        std::snprintf(text, sizeof text, "%.2fK%s", a_hz / 1000.0, "Hz");
    } else {
        std::snprintf(text, sizeof text, "%.2fM%s", a_hz / 1000000.0, "Hz");
    }
    return text;
}
