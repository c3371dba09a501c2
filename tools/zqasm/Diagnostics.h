// Diagnostics: where a source line is, and the errors found so far.
//
// Every error names its file and line ("demo.asm:12: unknown instruction 'LDY'"). Both
// passes report into the same list; a message met again in the second pass is kept once,
// and the list is in the order of the lines, whichever pass found the error.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zqasm {

struct SourcePos {
    std::string file;
    int line = 0;

    std::string Text() const { return file + ":" + std::to_string(line); }
};

class Diagnostics {
public:
    // The position of the current line in the stream of lines a pass reads (the same in
    // both passes, INCLUDE files and all).
    void SetLineOrdinal(size_t a_ordinal) { m_ordinal = a_ordinal; }

    void Error(const SourcePos& a_pos, const std::string& a_message)
    {
        std::string text = a_pos.Text() + ": " + a_message;
        if (m_seen.insert(text).second) m_errors.emplace_back(m_ordinal, std::move(text));
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::pair<size_t, std::string>> sorted = m_errors;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& e : sorted) out.push_back(e.second);
        return out;
    }

private:
    std::vector<std::pair<size_t, std::string>> m_errors;
    std::set<std::string> m_seen;
    size_t m_ordinal = 0;
};

} // namespace zqasm
