// SymbolTable: the labels and EQU names of a program, and the chip's register names.
//
// User names are case-sensitive, like the map file that lists them. The register names
// TEST..LcdFrame stand for their addresses 00H-21H, spelled exactly as the disassembler
// prints them; they, and A and X in any case, cannot be defined again.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/zqasm/Diagnostics.h"

namespace zqasm {

enum class SymbolKind { Label, Equate };

struct Symbol {
    std::string name;
    int64_t value = 0;
    SymbolKind kind = SymbolKind::Label;
    SourcePos where;
    int pass = 0; // the last pass that reached the definition
};

class SymbolTable {
public:
    // Defines a_name in pass a_pass. Returns an error message, or an empty text. In the
    // second pass a name is defined again at the same place, which is no duplicate; a
    // duplicate was reported by the first pass and is passed over.
    std::string Define(const std::string& a_name, int64_t a_value, SymbolKind a_kind,
                       const SourcePos& a_where, int a_pass);

    // The value from any pass (the second pass sees names defined further down).
    std::optional<int64_t> Value(const std::string& a_name) const;
    // The value only if the current pass has already reached the definition.
    std::optional<int64_t> ValueSoFar(const std::string& a_name, int a_pass) const;
    // The user symbol of that name from any pass, or nullptr: tells a name defined further
    // down from one defined nowhere.
    const Symbol* Find(const std::string& a_name) const;

    // User symbols in order of definition.
    std::vector<const Symbol*> UserSymbols() const;

    // A register address 00H-21H by its exact name.
    static std::optional<int64_t> RegisterAddress(const std::string& a_name);
    // Register names, A and X.
    static bool IsReserved(const std::string& a_name);

private:
    std::map<std::string, Symbol> m_symbols;
    std::vector<std::string> m_order;
};

} // namespace zqasm
