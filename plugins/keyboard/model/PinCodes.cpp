/*
 * Parses a pin name into a pin code, with letter case ignored. Names other than GND, Px and a port
 * pin give no value.
 */
#include "plugins/keyboard/model/PinCodes.h"

#include "project/ProjectText.h"

std::optional<uint8_t> PinCodeOf(const std::string& a_strName)
{
    if (EqualsNoCase(a_strName, "GND")) return PIN_GND;
    if (EqualsNoCase(a_strName, "Px")) return uint8_t{16};
    if (a_strName.size() != 3 || (a_strName[0] != 'P' && a_strName[0] != 'p')) return std::nullopt;
    char port = a_strName[1];
    if (port >= 'a' && port <= 'd') port = char(port - 'a' + 'A');
    if (port < 'A' || port > 'D') return std::nullopt;
    if (a_strName[2] < '0' || a_strName[2] > '7') return std::nullopt;
    // For example, "pc3" gives 1 + 2 * 8 + 3 = 20.
    return uint8_t(1 + (port - 'A') * 8 + (a_strName[2] - '0'));
}
