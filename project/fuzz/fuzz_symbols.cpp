// Arbitrary bytes as a linker map.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "project/SymbolTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    FuzzFile file(a_data, a_size, ".map");
    SymbolTool tool;
    int code = tool.Read(file.Path());
    // Read must return one of the four defined codes. Every stored symbol must then be found again
    // by Lookup with the same value.
    if (code < SYMBOL_READ_OK || code > SYMBOL_DUPLICATE_NAME) std::abort();
    int32_t value = 0;
    for (const auto& symbol : tool.Symbols()) {
        if (!tool.Lookup(symbol.first, value) || value != symbol.second) std::abort();
    }
    return 0;
}
