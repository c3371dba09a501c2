/*
 * Parses a linker map word by word into the absolute-symbol map and the section list, then answers
 * name lookups and nearest-label queries from that map. Read drives a four-state machine whose
 * state, current section and last value live in locals, so each call starts fresh in Seek. Its
 * results add to the members until Clear empties them. Lookup and LabelOf read only m_mapSymbols,
 * never the sections.
 */
#include "project/SymbolTool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "utility/LException.h"
#include "utility/LTokenizer.h"
#include "utility/LWordReader.h"
#include "utility/ValueText.h"

namespace {

// Seek skips words until a keyword. SectionName expects the "NAME:" word. Value and Name then
// alternate: a hex value, then the word it names.
enum class State { Seek, SectionName, Value, Name };
// Which block the current value/name pairs belong to. Absolutes fills the map; Section fills the
// BEG_/END_ bounds of the current section.
enum class Kind { None, Section, Absolutes };

bool IsKeyword(const LWord& a_word)
{
    // A keyword counts only when it starts a line, so the same text later on a line is an ordinary
    // word.
    return a_word.firstOnLine && (a_word.text == "Section" || a_word.text == "ABSOLUTES:");
}

bool ReadValue(const std::string& a_strWord, int32_t& a_value)
{
    // The length check keeps the cast to int32_t from wrapping. Any parse fault HexStrToInt
    // reports by LException becomes false.
    if (a_strWord.size() > INT32_MAX) return false;
    try {
        a_value = HexStrToInt(a_strWord.data(), static_cast<int32_t>(a_strWord.size()));
    } catch (const LException&) {
        return false;
    }
    return true;
}

} // namespace

int SymbolTool::Read(const char* a_zFileName)
{
    if (a_zFileName == nullptr) {
        std::fprintf(stderr, "%s: assertion failed: a_zFileName != nullptr\n", __FILE__);
        std::abort();
    }
    // Only the problem text is reset; symbols and sections from earlier reads stay.
    m_strProblem.clear();
    LWordReader reader;
    if (!reader.Open(a_zFileName, MAP_FILE_LIMIT)) {
        m_strProblem = WholeFileProblem(reader.Status(), a_zFileName, MAP_FILE_LIMIT);
        return SYMBOL_CANNOT_OPEN;
    }

    State state = State::Seek;
    Kind kind = Kind::None;
    SymbolSection section;
    int32_t value = 0;
    LWord word;
    LTokenizer underscores("_");
    while (reader.ReadWord(word)) {
        // A keyword while a value is expected restarts the block. An ABSOLUTES: list thus ends at
        // the next Section, and a section left without END_ is dropped unpushed.
        if ((state == State::Seek || state == State::Value) && IsKeyword(word)) {
            kind = Kind::None;
            if (word.text == "Section") {
                state = State::SectionName;
            } else {
                kind = Kind::Absolutes;
                state = State::Value;
            }
            continue;
        }
        switch (state) {
        case State::Seek:
            break;
        case State::SectionName:
            // "CODE:" gives section "CODE", with both bounds -1 until BEG_/END_ set them.
            if (word.text.empty() || word.text.back() != ':') return SYMBOL_BAD_FORMAT;
            section = SymbolSection{word.text.substr(0, word.text.size() - 1), -1, -1};
            kind = Kind::Section;
            state = State::Value;
            break;
        case State::Value:
            if (!ReadValue(word.text, value)) return SYMBOL_BAD_FORMAT;
            state = State::Name;
            break;
        case State::Name:
            // A keyword where a name belongs means a value without its name.
            if (IsKeyword(word)) return SYMBOL_BAD_FORMAT;
            if (kind == Kind::Absolutes) {
                if (m_mapSymbols.count(word.text) != 0) return SYMBOL_DUPLICATE_NAME;
                m_mapSymbols.emplace(word.text, value);
                state = State::Value;
                break;
            }
            // BEG_name or END_name: exactly two parts, the second the section's name.
            if (word.text.find('\0') != std::string::npos) return SYMBOL_BAD_FORMAT;
            try {
                underscores.Tokenize(word.text.c_str());
            } catch (const LTokenException&) {
                return SYMBOL_BAD_FORMAT;
            }
            // The second part must equal the current section's name, so END_DATA inside section
            // CODE is a format fault.
            if (underscores.GetCount() != 2 || section.name != underscores.GetToken(1)) return SYMBOL_BAD_FORMAT;
            if (std::string(underscores.GetToken(0)) == "BEG") {
                // BEG_ keeps the section open for more values. Only END_ stores it, so a section
                // with END_ but no BEG_ keeps start -1.
                section.start = value;
                state = State::Value;
            } else if (std::string(underscores.GetToken(0)) == "END") {
                section.end = value;
                m_vSections.push_back(section);
                kind = Kind::None;
                state = State::Seek;
            } else {
                return SYMBOL_BAD_FORMAT;
            }
            break;
        }
    }
    // End of file is accepted in any state; a pending value or open section is discarded.
    return SYMBOL_READ_OK;
}

void SymbolTool::Clear()
{
    m_mapSymbols.clear();
    m_vSections.clear();
}

bool SymbolTool::Lookup(const std::string& a_strName, int32_t& a_value) const
{
    auto it = m_mapSymbols.find(a_strName);
    if (it == m_mapSymbols.end()) return false;
    a_value = it->second;
    return true;
}

std::string SymbolTool::LabelOf(uint32_t a_address) const
{
    const std::string* best = nullptr;
    int64_t bestValue = -1;
    for (const auto& [name, value] : m_mapSymbols) {
        // int64_t makes comparing signed values with an unsigned address exact. Since bestValue
        // starts at -1, negative values never qualify, and on equal values the alphabetically
        // first name wins.
        if (value <= int64_t(a_address) && value > bestValue) {
            best = &name;
            bestValue = value;
        }
    }
    if (best == nullptr) return std::string();
    // For symbol ReadKeys = 0x8000 and address 0x800C this gives "ReadKeys+12": the offset is
    // decimal.
    return bestValue == int64_t(a_address) ? *best : *best + "+" + std::to_string(int64_t(a_address) - bestValue);
}
