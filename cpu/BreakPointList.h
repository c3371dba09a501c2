// BreakPointList: the break points of the debugger, in the order they were added.
//
// The front end reaches the list only through the IBreakPointList table of SimIO.h
// (queried once as g_ifBreakPoint): add, remove, change, ask, enumerate, with the status
// codes S_OK, S_FALSE and E_INVALIDARG.
//
// Break points may be edited while a run goes on. The entries below belong to the editing
// side (one thread at a time: the front end's, or whoever drives the machine); the run
// thread never reads them. Every change builds a new immutable BreakPointSet and
// publishes it through an atomic pointer; the run loop holds one set per slice through
// AcquireSet / ReleaseSet. A set the run thread may still hold is kept until it lets go
// (a single hazard slot: at most one run loop goes at a time), so no lock is taken and
// nothing is freed under the reader.
//
// Notes handed out through BreakPointInfo point into the list's own copy; each note lives
// in its own allocation, so the pointer stays valid until that break point is changed or
// removed, whatever happens to the others.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpu/BreakPointSet.h"
#include "simio/SimIO.h"

class BreakPointList : private IBreakPointList {
public:
    BreakPointList();
    ~BreakPointList();
    BreakPointList(const BreakPointList&) = delete;
    BreakPointList& operator=(const BreakPointList&) = delete;

    // The table the front end keeps as g_ifBreakPoint.
    IBreakPointList* Interface() { return this; }

    // Whether an enabled break point sits at address (the editing side's question; a run
    // loop asks its BreakPointSet).
    bool BreakPointAt(uint32_t address) const
    {
        for (const Entry& e : m_entries) {
            if (e.address == address && e.enabled) return true;
        }
        return false;
    }

    // ---- conditions, hit counts and log points (beyond the C table) ------------------------
    // False when there is no break point at address. An empty (Plain) condition removes it.
    bool SetCondition(uint32_t address, BreakCondition condition);
    // Null for none.
    const BreakCondition* Condition(uint32_t address) const;
    // The hits counted so far (those whose condition held); 0 without a break point.
    uint32_t Hits(uint32_t address) const;
    void ResetHits(uint32_t address);
    // Where log points write; set before runs start (the run thread calls it).
    void SetLogSink(BreakLogSink sink, void* context);

    // ---- watchpoints (cpu/Watchpoint.h) ---------------------------------------------------
    // Like the break points they are published with, changes take effect at a run's next
    // slice. Indexes count in the order of the list.
    const std::vector<Watchpoint>& Watchpoints() const { return m_watchpoints; }
    void SetWatchpoints(std::vector<Watchpoint> a_watchpoints); // replaces them all
    void AddWatchpoint(Watchpoint a_watch);
    bool ReplaceWatchpoint(size_t a_index, Watchpoint a_watch);
    bool RemoveWatchpoint(size_t a_index);
    bool HasEnabledWatchpoints() const { return m_watchSet != nullptr; }

    // ---- the run loop's side ------------------------------------------------------------
    // The set published last, held until ReleaseSet (or the next AcquireSet) so that no
    // edit frees it meanwhile. One run loop at a time.
    const BreakPointSet* AcquireSet() const;
    void ReleaseSet() const;

    // The operations of the table, for callers inside the program.
    SimIOBool QueryInterface(SimIOInterfaceId iid, void** out);
    SimIOStatus AddBreakPoint(const BreakPointInfo* info);
    SimIOStatus RemoveBreakPoint(uint32_t address);
    SimIOStatus SetBreakPoint(uint32_t address, const BreakPointInfo* info);
    SimIOStatus IsBreakPoint(uint32_t address) const;
    SimIOStatus GetFirstBreakPoint(BreakPointInfo* out);
    SimIOStatus GetNextBreakPoint(BreakPointInfo* out);
    SimIOStatus GetBreakPoint(uint32_t address, BreakPointInfo* out) const;

    size_t Count() const { return m_entries.size(); }

private:
    friend struct BreakPointListTable;

    struct Entry {
        uint32_t address;
        bool enabled;
        std::unique_ptr<std::string> note;
        std::shared_ptr<const BreakCondition> condition; // null: plain
        std::shared_ptr<std::atomic<uint32_t>> hits; // shared with the published sets
    };

    // The first entry at address, or -1: the first match counts even if a changed
    // address made two entries share one.
    std::ptrdiff_t Find(uint32_t address) const;
    void Fill(const Entry& e, BreakPointInfo* out) const;
    // Builds the set of the entries as they are now and makes it the current one.
    void Publish();

    // The watchpoints changed: rebuilds their set and publishes.
    void PublishWatchpoints();

    std::vector<Entry> m_entries;
    std::vector<Watchpoint> m_watchpoints;
    std::shared_ptr<const WatchpointSet> m_watchSet;
    // Every set not yet freed; the last is the current one.
    std::vector<std::unique_ptr<BreakPointSet>> m_sets;
    std::atomic<const BreakPointSet*> m_current{nullptr};
    BreakLogSink m_logSink = nullptr;
    void* m_logContext = nullptr;
    mutable std::atomic<const BreakPointSet*> m_held{nullptr};
    // Enumeration position; any value from m_entries.size() up means past the end, which is
    // also where it starts, so that GetNextBreakPoint before GetFirstBreakPoint finds nothing.
    size_t m_cursor = SIZE_MAX;
};
