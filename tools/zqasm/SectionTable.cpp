/*
 * Keeps named sections in first-use order and holds the current one as an index, so Cover widens
 * whichever section Open last selected. Restart clears the ranges between passes.
 */
#include "tools/zqasm/SectionTable.h"

#include <algorithm>

namespace zqasm {

void SectionTable::Open(const std::string& a_name)
{
    for (size_t i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name == a_name) {
            m_current = int(i);
            return;
        }
    }
    m_sections.push_back(Section{a_name, 0, 0, false});
    m_current = int(m_sections.size() - 1);
}

void SectionTable::Cover(uint32_t a_address, uint32_t a_count)
{
    // Before any Open, or for zero bytes, nothing is recorded.
    if (m_current < 0 || a_count == 0) return;
    Section& s = m_sections[size_t(m_current)];
    const uint32_t last = a_address + a_count - 1;
    if (!s.used) {
        s.start = a_address;
        s.end = last;
        s.used = true;
        return;
    }
    // For example, after Cover(8000H, 3) sets 8000H-8002H, Cover(7FF0H, 2) widens the range to
    // 7FF0H-8002H.
    s.start = std::min(s.start, a_address);
    s.end = std::max(s.end, last);
}

void SectionTable::Restart()
{
    for (Section& s : m_sections) s = Section{s.name, 0, 0, false};
    m_current = -1;
}

} // namespace zqasm
