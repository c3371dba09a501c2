// Assembly: what one run of the assembler produced — the errors, or the program image
// with its listing lines, sections and symbols, ready for the writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zqasm/ImageBuilder.h"
#include "tools/zqasm/SectionTable.h"

namespace zqasm {

// One source line as the listing shows it.
struct ListingLine {
    int depth = 0;          // INCLUDE depth: 0 for the main file
    int number = 0;         // line number in its own file, from 1
    int32_t address = -1;   // the line's address; -1 when it places nothing
    std::vector<uint8_t> bytes;
    std::string note;       // the value of an EQU ("=0080"), shown where bytes would be
    std::string source;     // the line as written
};

struct SymbolValue {
    std::string name;
    int64_t value = 0;
};

struct Assembly {
    bool sourceRead = true;          // false when the main source file could not be read
    std::vector<std::string> errors; // "file:line: message", in the order found
    std::vector<ListingLine> listing;
    ImageBuilder image;
    std::vector<Section> sections;
    std::vector<SymbolValue> symbols; // labels and EQU names, in order of definition

    bool Ok() const { return errors.empty(); }
};

} // namespace zqasm
