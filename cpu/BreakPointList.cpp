#include "cpu/BreakPointList.h"

#include <cstdint>

// The C table: each slot forwards to the member of the same name.
struct BreakPointListTable {
    static BreakPointList& Self(IBreakPointList* self) { return *static_cast<BreakPointList*>(self); }

    static SimIOBool QueryInterface(IBreakPointList* self, SimIOInterfaceId iid, void** out)
    {
        return Self(self).QueryInterface(iid, out);
    }
    static SimIOStatus Add(IBreakPointList* self, const BreakPointInfo* info)
    {
        return Self(self).AddBreakPoint(info);
    }
    static SimIOStatus Remove(IBreakPointList* self, uint32_t address)
    {
        return Self(self).RemoveBreakPoint(address);
    }
    static SimIOStatus Set(IBreakPointList* self, uint32_t address, const BreakPointInfo* info)
    {
        return Self(self).SetBreakPoint(address, info);
    }
    static SimIOStatus Is(IBreakPointList* self, uint32_t address)
    {
        return Self(self).IsBreakPoint(address);
    }
    static SimIOStatus First(IBreakPointList* self, BreakPointInfo* out)
    {
        return Self(self).GetFirstBreakPoint(out);
    }
    static SimIOStatus Next(IBreakPointList* self, BreakPointInfo* out)
    {
        return Self(self).GetNextBreakPoint(out);
    }
    static SimIOStatus Get(IBreakPointList* self, uint32_t address, BreakPointInfo* out)
    {
        return Self(self).GetBreakPoint(address, out);
    }

    static constexpr IBreakPointListVtbl kTable = {QueryInterface, Add, Remove, Set,
                                                   Is,             First, Next, Get};
};

BreakPointList::BreakPointList() : IBreakPointList{&BreakPointListTable::kTable} {}

SimIOBool BreakPointList::QueryInterface(SimIOInterfaceId iid, void** out)
{
    const bool known = SimIOSameId(iid, SimIOMakeId(SIMIO_ID_BREAKPOINTS, 1, 0)) ||
                       SimIOSameId(iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0));
    if (out != nullptr) *out = known ? Interface() : nullptr;
    return known ? 1 : 0;
}

std::ptrdiff_t BreakPointList::Find(uint32_t address) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].address == address) return std::ptrdiff_t(i);
    }
    return -1;
}

void BreakPointList::Fill(const Entry& e, BreakPointInfo* out) const
{
    out->mask = BP_NOTE | BP_ENABLED | BP_ADDRESS;
    out->address = e.address;
    out->note = e.note->c_str();
    out->enabled = e.enabled ? 1 : 0;
}

SimIOStatus BreakPointList::AddBreakPoint(const BreakPointInfo* info)
{
    if (info == nullptr) return BP_E_INVALIDARG;
    if (info->address >= 0x10000) return BP_E_INVALIDARG;
    if ((info->mask & BP_ADDRESS) == 0 || (info->mask & BP_ENABLED) == 0) return BP_E_INVALIDARG;
    if ((info->mask & BP_NOTE) != 0 && info->note == nullptr) return BP_E_INVALIDARG;
    if (Find(info->address) >= 0) return BP_S_FALSE;
    const char* note = (info->mask & BP_NOTE) != 0 ? info->note : "";
    m_entries.push_back(Entry{info->address, info->enabled != 0, std::make_unique<std::string>(note)});
    return BP_S_OK;
}

SimIOStatus BreakPointList::RemoveBreakPoint(uint32_t address)
{
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return BP_S_FALSE;
    m_entries.erase(m_entries.begin() + i);
    return BP_S_OK;
}

SimIOStatus BreakPointList::SetBreakPoint(uint32_t address, const BreakPointInfo* info)
{
    if (info == nullptr) return BP_E_INVALIDARG;
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return BP_S_FALSE;
    Entry& e = m_entries[size_t(i)];
    if ((info->mask & BP_ADDRESS) != 0) e.address = info->address;
    if ((info->mask & BP_ENABLED) != 0) e.enabled = info->enabled != 0;
    if ((info->mask & BP_NOTE) != 0) *e.note = info->note != nullptr ? info->note : "";
    return BP_S_OK;
}

SimIOStatus BreakPointList::IsBreakPoint(uint32_t address) const
{
    return Find(address) >= 0 ? BP_S_OK : BP_S_FALSE;
}

SimIOStatus BreakPointList::GetFirstBreakPoint(BreakPointInfo* out)
{
    if (out == nullptr) return BP_E_INVALIDARG;
    m_cursor = 0;
    if (m_entries.empty()) return BP_S_FALSE;
    Fill(m_entries[0], out);
    return BP_S_OK;
}

SimIOStatus BreakPointList::GetNextBreakPoint(BreakPointInfo* out)
{
    if (out == nullptr) return BP_E_INVALIDARG;
    // A list that shrank under the cursor simply ends the enumeration early.
    if (m_cursor < m_entries.size()) ++m_cursor;
    if (m_cursor >= m_entries.size()) return BP_S_FALSE;
    Fill(m_entries[m_cursor], out);
    return BP_S_OK;
}

SimIOStatus BreakPointList::GetBreakPoint(uint32_t address, BreakPointInfo* out) const
{
    if (out == nullptr) return BP_E_INVALIDARG;
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return BP_S_FALSE;
    Fill(m_entries[size_t(i)], out);
    return BP_S_OK;
}
