/*
 * Keeps the debugger's break points as an ordered list of entries, edited through a C function
 * table, and after changes that affect a run rebuilds an immutable BreakPointSet for the run
 * thread. Each static function of the table casts the interface pointer back to its list and calls
 * the member of the same name. Publish copies the enabled entries, the log sink and the watchpoint
 * set into a new set and stores it as current. It then frees every older set except the one the
 * run loop has marked as held through AcquireSet. Hit counters and conditions are shared pointers,
 * so a count made through a published set shows in Hits.
 */
#include "cpu/BreakPointList.h"

#include <algorithm>
#include <cstdint>

// The C table: each slot forwards to the member of the same name.
struct BreakPointListTable {
    // Every slot receives the pointer that Interface() handed out, which is the IBreakPointList
    // base of a BreakPointList, so this downcast reaches the owning list.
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

    // The order must follow the slots of IBreakPointListVtbl, because the front end calls by slot
    // and not by name.
    static constexpr IBreakPointListVtbl kTable = {QueryInterface, Add, Remove, Set,
                                                   Is,             First, Next, Get};
};

BreakPointList::BreakPointList() : IBreakPointList{&BreakPointListTable::kTable}
{
    // Publishing the empty list at once means m_current is never null after construction, so
    // AcquireSet always returns a set.
    Publish();
}

BreakPointList::~BreakPointList() = default;

// ---- publishing -----------------------------------------------------------------------
//
// The reader stores the pointer it took into m_held and checks that it is still current;
// the editor swaps in a new set and only then looks at m_held. Both sides are sequentially
// consistent, so either the editor sees the held pointer and keeps that set, or the reader
// sees the new set and takes that one instead.

void BreakPointList::Publish()
{
    // The set copies everything the run thread needs, so the run thread never has to read
    // m_entries.
    auto set = std::make_unique<BreakPointSet>();
    set->logSink = m_logSink;
    set->logContext = m_logContext;
    set->watch = m_watchSet;
    for (const Entry& e : m_entries) {
        // The first entry at an address is the one that counts, as for every look-up.
        if (!e.enabled || e.address >= 0x10000 || Find(e.address) != &e - m_entries.data()) continue;
        set->Mark(e.address);
        // The rule shares the entry's condition and counter pointers, so ResetHits and Hits reach
        // the published set without a rebuild.
        set->rules.push_back({e.address, e.condition, e.hits});
    }
    // The rules are sorted by address, whatever order the list holds them in.
    std::sort(set->rules.begin(), set->rules.end(),
              [](const BreakPointSet::Rule& a, const BreakPointSet::Rule& b) { return a.address < b.address; });
    const BreakPointSet* current = set.get();
    // The new set is owned in m_sets before it becomes current, so it is never current without an
    // owner.
    m_sets.push_back(std::move(set));
    // m_held is read only after this store. In the other order, a reader could take the old set
    // after the check and then have it freed here.
    m_current.store(current);
    const BreakPointSet* held = m_held.load();
    // At most two sets survive: the held one and the current one. When nothing is held, only the
    // current set is kept.
    std::erase_if(m_sets, [&](const std::unique_ptr<BreakPointSet>& s) {
        return s.get() != held && s.get() != current;
    });
}

const BreakPointSet* BreakPointList::AcquireSet() const
{
    // The set is announced in m_held, and then m_current is read again. If an edit published in
    // between, the announced set may already be freed, so the loop retries with the newer pointer
    // until both loads agree.
    const BreakPointSet* set = m_current.load();
    for (;;) {
        m_held.store(set);
        const BreakPointSet* now = m_current.load();
        if (now == set) return set;
        set = now;
    }
}

// Clearing the hazard slot lets the next Publish free this set.
void BreakPointList::ReleaseSet() const
{
    m_held.store(nullptr);
}

SimIOBool BreakPointList::QueryInterface(SimIOInterfaceId iid, void** out)
{
    // Only the breakpoint-list id made with 1 and 0 and the root id are accepted. When out is
    // null, only the answer is returned.
    const bool known = SimIOSameId(iid, SimIOMakeId(SIMIO_ID_BREAKPOINTS, 1, 0)) ||
                       SimIOSameId(iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0));
    if (out != nullptr) *out = known ? Interface() : nullptr;
    return known ? 1 : 0;
}

// The scan runs from the front, so with duplicate addresses the earliest entry wins for every
// query made by address.
std::ptrdiff_t BreakPointList::Find(uint32_t address) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].address == address) return std::ptrdiff_t(i);
    }
    return -1;
}

void BreakPointList::Fill(const Entry& e, BreakPointInfo* out) const
{
    // The mask always names all three fields, whatever the caller's mask held.
    out->mask = BP_NOTE | BP_ENABLED | BP_ADDRESS;
    out->address = e.address;
    out->note = e.note->c_str();
    out->enabled = e.enabled ? 1 : 0;
}

SimIOStatus BreakPointList::AddBreakPoint(const BreakPointInfo* info)
{
    // Address and enabled are required; the note is optional and defaults to an empty string.
    if (info == nullptr) return BP_E_INVALIDARG;
    if (info->address >= 0x10000) return BP_E_INVALIDARG;
    if ((info->mask & BP_ADDRESS) == 0 || (info->mask & BP_ENABLED) == 0) return BP_E_INVALIDARG;
    if ((info->mask & BP_NOTE) != 0 && info->note == nullptr) return BP_E_INVALIDARG;
    // Adding at an address already in use leaves the list unchanged and reports S_FALSE, not an
    // error.
    if (Find(info->address) >= 0) return BP_S_FALSE;
    const char* note = (info->mask & BP_NOTE) != 0 ? info->note : "";
    // A new entry starts plain, with its own hit counter at zero.
    m_entries.push_back(Entry{info->address, info->enabled != 0, std::make_unique<std::string>(note), nullptr,
                              std::make_shared<std::atomic<uint32_t>>(0)});
    Publish();
    return BP_S_OK;
}

SimIOStatus BreakPointList::RemoveBreakPoint(uint32_t address)
{
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return BP_S_FALSE;
    // Only the first entry at the address goes; a duplicate behind it becomes the one Find
    // returns.
    m_entries.erase(m_entries.begin() + i);
    Publish();
    return BP_S_OK;
}

SimIOStatus BreakPointList::SetBreakPoint(uint32_t address, const BreakPointInfo* info)
{
    if (info == nullptr) return BP_E_INVALIDARG;
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return BP_S_FALSE;
    Entry& e = m_entries[size_t(i)];
    // The new address may be 0x10000 or above, or equal another entry's address. The list keeps
    // the entry, but Publish then leaves it out of the run set.
    if ((info->mask & BP_ADDRESS) != 0) e.address = info->address;
    if ((info->mask & BP_ENABLED) != 0) e.enabled = info->enabled != 0;
    // A set note flag with a null note clears the note to empty instead of failing.
    if ((info->mask & BP_NOTE) != 0) *e.note = info->note != nullptr ? info->note : "";
    // A note change touches no published data, so only changes to address or enabled rebuild the
    // set.
    if ((info->mask & (BP_ADDRESS | BP_ENABLED)) != 0) Publish();
    return BP_S_OK;
}

SimIOStatus BreakPointList::IsBreakPoint(uint32_t address) const
{
    return Find(address) >= 0 ? BP_S_OK : BP_S_FALSE;
}

SimIOStatus BreakPointList::GetFirstBreakPoint(BreakPointInfo* out)
{
    if (out == nullptr) return BP_E_INVALIDARG;
    // The cursor is set to 0 even for an empty list, so a following GetNextBreakPoint ends at
    // once.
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

// ---- conditions, hit counts and log points -------------------------------------------------

bool BreakPointList::SetCondition(uint32_t address, BreakCondition condition)
{
    const std::ptrdiff_t i = Find(address);
    if (i < 0) return false;
    Entry& e = m_entries[size_t(i)];
    // A Plain condition is stored as null, which makes the entry an unconditional break point
    // again.
    e.condition = condition.Plain() ? nullptr : std::make_shared<const BreakCondition>(std::move(condition));
    // Conditions travel inside the published rules, so a change reaches a run only through a
    // rebuilt set.
    Publish();
    return true;
}

const BreakCondition* BreakPointList::Condition(uint32_t address) const
{
    const std::ptrdiff_t i = Find(address);
    return i < 0 ? nullptr : m_entries[size_t(i)].condition.get();
}

uint32_t BreakPointList::Hits(uint32_t address) const
{
    const std::ptrdiff_t i = Find(address);
    // The counter is read on its own, with no other data ordered against it, so a relaxed load is
    // used.
    return i < 0 ? 0 : m_entries[size_t(i)].hits->load(std::memory_order_relaxed);
}

void BreakPointList::ResetHits(uint32_t address)
{
    const std::ptrdiff_t i = Find(address);
    // Zeroing the shared counter resets it in every published set as well, with no republish.
    if (i >= 0) m_entries[size_t(i)].hits->store(0, std::memory_order_relaxed);
}

void BreakPointList::SetLogSink(BreakLogSink sink, void* context)
{
    // The sink and its context are copied into each set, so a running loop picks them up at its
    // next AcquireSet.
    m_logSink = sink;
    m_logContext = context;
    Publish();
}

// ---- watchpoints ----------------------------------------------------------------------------

void BreakPointList::PublishWatchpoints()
{
    // A null result is what HasEnabledWatchpoints reads as having no enabled watchpoints.
    m_watchSet = WatchpointSet::Build(m_watchpoints);
    Publish();
}

void BreakPointList::SetWatchpoints(std::vector<Watchpoint> a_watchpoints)
{
    m_watchpoints = std::move(a_watchpoints);
    PublishWatchpoints();
}

void BreakPointList::AddWatchpoint(Watchpoint a_watch)
{
    m_watchpoints.push_back(std::move(a_watch));
    PublishWatchpoints();
}

bool BreakPointList::ReplaceWatchpoint(size_t a_index, Watchpoint a_watch)
{
    // An index out of range returns false and leaves both the list and the published set
    // unchanged.
    if (a_index >= m_watchpoints.size()) return false;
    m_watchpoints[a_index] = std::move(a_watch);
    PublishWatchpoints();
    return true;
}

bool BreakPointList::RemoveWatchpoint(size_t a_index)
{
    if (a_index >= m_watchpoints.size()) return false;
    m_watchpoints.erase(m_watchpoints.begin() + std::ptrdiff_t(a_index));
    PublishWatchpoints();
    return true;
}
