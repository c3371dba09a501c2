#include "tools/zqasm/MapWriter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zqasm {

namespace {

// At least four hexadecimal digits, no suffix. A negative EQU is written as its 32-bit
// pattern, which the reader's hexadecimal conversion turns back into the same number.
std::string MapValue(int64_t a_value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", unsigned(uint32_t(a_value)));
    return text;
}

} // namespace

void WriteMap(std::ostream& a_out, const Assembly& a_assembly, const std::string& a_title)
{
    a_out << a_title << "\n\n";
    for (const Section& s : a_assembly.sections) {
        if (!s.used) continue;
        a_out << "Section " << s.name << ":\n";
        a_out << "    " << MapValue(s.start) << " BEG_" << s.name << "\n";
        a_out << "    " << MapValue(s.end) << " END_" << s.name << "\n";
    }
    std::vector<SymbolValue> symbols = a_assembly.symbols;
    std::sort(symbols.begin(), symbols.end(), [](const SymbolValue& a, const SymbolValue& b) {
        return a.value != b.value ? a.value < b.value : a.name < b.name;
    });
    a_out << "\nABSOLUTES:\n";
    for (const SymbolValue& s : symbols) a_out << "    " << MapValue(s.value) << ' ' << s.name << '\n';
}

} // namespace zqasm
