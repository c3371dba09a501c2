// SymbolTool: the project's symbol table, read from the linker's map file.
//
// The map is read word by word. Two keywords count only as the first word of a line,
// letter case significant:
//   Section CODE: 8000 BEG_CODE 9FFF END_CODE     a section and its start and end
//   ABSOLUTES: 0080 counter 0081 flags ...        absolute symbols, value then name
// Values are hexadecimal digits without suffix. Other words (titles, headings, column
// captions) are passed over.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SymbolSection {
    std::string name;
    int32_t start = -1; // -1 when the section gave no BEG_ word
    int32_t end = -1;
};

// Results of SymbolTool::Read.
constexpr int SYMBOL_READ_OK = 0;
constexpr int SYMBOL_CANNOT_OPEN = 1;
constexpr int SYMBOL_BAD_FORMAT = 2;
constexpr int SYMBOL_DUPLICATE_NAME = 3;

class SymbolTool {
public:
    // Reads a map file into the table (which the callers empty first). Reading stops at a
    // format fault (2) or at an absolute name met twice (3); what was read before stays.
    // A null file name is a programming error. A file that is no regular file or is larger
    // than MAP_FILE_LIMIT cannot be opened (1), and Problem() then says so.
    int Read(const char* a_zFileName);
    void Clear();

    // The value of an absolute symbol; false when there is none of that name.
    bool Lookup(const std::string& a_strName, int32_t& a_value) const;
    // "ReadKeys+3": the absolute symbol nearest at or below an address, with the offset
    // from it; "" when no symbol lies at or below it.
    std::string LabelOf(uint32_t a_address) const;

    const std::map<std::string, int32_t>& Symbols() const { return m_mapSymbols; }
    const std::vector<SymbolSection>& Sections() const { return m_vSections; }
    // The load report's text for why the last Read could not read its file (the name and
    // the reason); empty when it read it or the file does not exist.
    const std::string& Problem() const { return m_strProblem; }

private:
    std::string m_strProblem;
    std::map<std::string, int32_t> m_mapSymbols;
    std::vector<SymbolSection> m_vSections;
};
