/*
 * Holds user symbols in a name-keyed map, with a separate list of names in definition order, and
 * looks up chip registers by their index in RegisterNameTable. Each symbol records the last pass
 * that reached its definition. Define uses that pass to accept a later pass's redefinition at the
 * same place. ValueSoFar uses it to tell whether the current pass has reached a definition yet.
 */
#include "tools/zqasm/SymbolTable.h"

#include "chip/RegisterNames.h"

namespace zqasm {

std::optional<int64_t> SymbolTable::RegisterAddress(const std::string& a_name)
{
    // A register's index in the table is its address.
    for (uint32_t a = 0; a < REGISTER_NAME_COUNT; ++a) {
        if (a_name == RegisterNameTable[a]) return int64_t(a);
    }
    return std::nullopt;
}

bool SymbolTable::IsReserved(const std::string& a_name)
{
    if (a_name == "A" || a_name == "a" || a_name == "X" || a_name == "x") return true;
    return RegisterAddress(a_name).has_value();
}

std::string SymbolTable::Define(const std::string& a_name, int64_t a_value, SymbolKind a_kind,
                                const SourcePos& a_where, int a_pass)
{
    // This check comes before IsReserved so that a register name gets its own message; the second
    // check then catches only A, a, X and x.
    if (RegisterAddress(a_name)) return "'" + a_name + "' is a register name and cannot be defined";
    if (IsReserved(a_name)) return "'" + a_name + "' names a CPU register and cannot be defined";
    auto it = m_symbols.find(a_name);
    if (it == m_symbols.end()) {
        m_symbols.emplace(a_name, Symbol{a_name, a_value, a_kind, a_where, a_pass});
        m_order.push_back(a_name);
        return {};
    }
    Symbol& s = it->second;
    const bool samePlace = s.where.file == a_where.file && s.where.line == a_where.line;
    // The same file and line in a later pass is the same definition reached again.
    if (a_pass > s.pass && samePlace) {
        // An Equate may take a new value in a later pass; only a Label whose value changes is an
        // error.
        if (s.value != a_value && a_kind == SymbolKind::Label) {
            // Sizes are fixed in the first pass, so this is a fault of the assembler.
            return "internal error: label '" + a_name + "' moved between passes";
        }
        s.value = a_value;
        s.pass = a_pass;
        return {};
    }
    // Any other repeat in a later pass is passed over in silence.
    if (a_pass > 1) return {}; // the first pass reported it
    return "duplicate label '" + a_name + "', first defined at " + s.where.Text();
}

std::optional<int64_t> SymbolTable::Value(const std::string& a_name) const
{
    auto it = m_symbols.find(a_name);
    if (it != m_symbols.end()) return it->second.value;
    // Register names come after user symbols; Define keeps the two sets apart.
    return RegisterAddress(a_name);
}

std::optional<int64_t> SymbolTable::ValueSoFar(const std::string& a_name, int a_pass) const
{
    auto it = m_symbols.find(a_name);
    if (it != m_symbols.end()) {
        // In pass 2, a name defined further down still carries pass 1, so it is not yet visible.
        if (it->second.pass == a_pass) return it->second.value;
        return std::nullopt;
    }
    return RegisterAddress(a_name);
}

const Symbol* SymbolTable::Find(const std::string& a_name) const
{
    auto it = m_symbols.find(a_name);
    return it == m_symbols.end() ? nullptr : &it->second;
}

std::vector<const Symbol*> SymbolTable::UserSymbols() const
{
    std::vector<const Symbol*> out;
    out.reserve(m_order.size());
    // Every name in m_order was emplaced along with it, so at() finds it, and map nodes do not
    // move on insert, so these pointers stay valid as more symbols are added.
    for (const std::string& name : m_order) out.push_back(&m_symbols.at(name));
    return out;
}

} // namespace zqasm
