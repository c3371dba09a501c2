/*
 * Keeps each owner's wanted break points and brings the machine's break point list in line with
 * their union. Replace stores or drops one owner's list. Apply first folds all owners into one
 * wanted entry per address. It then removes list entries no owner wants, adds the missing ones
 * with their note, and sets conditions that differ, starting their hit counts again. IdsAt reads
 * the same owner map to give the protocol ids behind a stop, while ResetHits works on the list
 * alone.
 */
#include "app/dap/DapBreakpoints.h"

#include <set>

namespace {

// The three texts a rule was made from, to tell whether the list holds it already.
std::string RuleText(const BreakCondition* a_pRule)
{
    if (a_pRule == nullptr) return {};
    // The newlines keep the three texts apart, so condition "a" with empty hits differs from empty
    // condition with hits "a". A null rule gives an empty text, which differs from the "\n\n" of a
    // rule whose three texts are empty.
    return a_pRule->condition.Text() + '\n' + a_pRule->hits.Text() + '\n' + a_pRule->log.Text();
}

} // namespace

void DapBreakpoints::Replace(const std::string& a_strOwner, std::vector<WantedBreakpoint> a_vWanted)
{
    // An empty list removes the owner, so the map holds no owner that wants nothing.
    if (a_vWanted.empty()) m_mapOwners.erase(a_strOwner);
    else m_mapOwners[a_strOwner] = std::move(a_vWanted);
}

void DapBreakpoints::Apply(BreakPointList& a_list) const
{
    std::map<uint16_t, const WantedBreakpoint*> wanted;
    for (const auto& [owner, list] : m_mapOwners) {
        for (const WantedBreakpoint& w : list) {
            const auto [at, added] = wanted.emplace(w.address, &w);
            // When owners share an address, the first in owner order is kept. A later one with no
            // rule replaces it, so the address then stops on every hit.
            if (!added && w.rule == nullptr) at->second = &w; // a plain break point wins
        }
    }
    // Addresses are gathered before any removal, so the list is not changed while it is being
    // walked.
    std::set<uint32_t> present;
    BreakPointInfo info{};
    info.size = sizeof info;
    for (SimIOStatus s = a_list.GetFirstBreakPoint(&info); s == BP_S_OK; s = a_list.GetNextBreakPoint(&info))
        present.insert(info.address);
    for (uint32_t address : present) {
        // An address above FFFFH would be cut short in the 16-bit lookup (10005H looks up 0005H),
        // so it is removed whatever that lookup finds.
        if (wanted.count(uint16_t(address)) == 0 || address > 0xFFFF) a_list.RemoveBreakPoint(address);
    }
    for (const auto& [address, w] : wanted) {
        // Entries already in the list are left in place, so nothing here restarts their hit
        // counts.
        if (present.count(address) != 0) continue;
        BreakPointInfo add{};
        add.size = sizeof add;
        add.mask = BP_ADDRESS | BP_ENABLED | BP_NOTE;
        add.address = address;
        add.note = w->note.c_str();
        add.enabled = 1;
        a_list.AddBreakPoint(&add);
    }
    for (const auto& [address, w] : wanted) {
        // Only a condition that differs is set, because setting one is followed by a hit reset; an
        // unchanged condition keeps counting.
        if (RuleText(a_list.Condition(address)) == RuleText(w->rule.get())) continue;
        a_list.SetCondition(address, w->rule ? *w->rule : BreakCondition{});
        a_list.ResetHits(address);
    }
}

void DapBreakpoints::ResetHits(BreakPointList& a_list)
{
    std::vector<uint32_t> addresses;
    BreakPointInfo info{};
    info.size = sizeof info;
    for (SimIOStatus s = a_list.GetFirstBreakPoint(&info); s == BP_S_OK; s = a_list.GetNextBreakPoint(&info))
        addresses.push_back(info.address);
    // The walk over the list is finished before any hit count is reset.
    for (uint32_t address : addresses) a_list.ResetHits(address);
}

std::vector<int> DapBreakpoints::IdsAt(uint16_t a_address) const
{
    std::vector<int> ids;
    for (const auto& [owner, list] : m_mapOwners) {
        for (const WantedBreakpoint& w : list) {
            // Every owner is searched, so an address that two owners want gives both ids.
            if (w.address == a_address) ids.push_back(w.id);
        }
    }
    return ids;
}
