#include "app/dap/DapBreakpoints.h"

#include <set>

void DapBreakpoints::Replace(const std::string& a_strOwner, std::vector<WantedBreakpoint> a_vWanted)
{
    if (a_vWanted.empty()) m_mapOwners.erase(a_strOwner);
    else m_mapOwners[a_strOwner] = std::move(a_vWanted);
}

void DapBreakpoints::Apply(BreakPointList& a_list) const
{
    std::map<uint16_t, const WantedBreakpoint*> wanted;
    for (const auto& [owner, list] : m_mapOwners) {
        for (const WantedBreakpoint& w : list) wanted.emplace(w.address, &w);
    }
    std::set<uint32_t> present;
    BreakPointInfo info{};
    info.size = sizeof info;
    for (SimIOStatus s = a_list.GetFirstBreakPoint(&info); s == BP_S_OK; s = a_list.GetNextBreakPoint(&info))
        present.insert(info.address);
    for (uint32_t address : present) {
        if (wanted.count(uint16_t(address)) == 0 || address > 0xFFFF) a_list.RemoveBreakPoint(address);
    }
    for (const auto& [address, w] : wanted) {
        if (present.count(address) != 0) continue;
        BreakPointInfo add{};
        add.size = sizeof add;
        add.mask = BP_ADDRESS | BP_ENABLED | BP_NOTE;
        add.address = address;
        add.note = w->note.c_str();
        add.enabled = 1;
        a_list.AddBreakPoint(&add);
    }
}

std::vector<int> DapBreakpoints::IdsAt(uint16_t a_address) const
{
    std::vector<int> ids;
    for (const auto& [owner, list] : m_mapOwners) {
        for (const WantedBreakpoint& w : list) {
            if (w.address == a_address) ids.push_back(w.id);
        }
    }
    return ids;
}
