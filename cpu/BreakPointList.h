// BreakPointList: the break points of the debugger, in the order they were added.
//
// The front end reaches the list only through the IBreakPointList table of SimIO.h
// (queried once as g_ifBreakPoint): add, remove, change, ask, enumerate, with the status
// codes S_OK, S_FALSE and E_INVALIDARG. The run threads ask BreakPointAt(PC) after every
// step; that is a linear scan of a short array and allocates nothing.
//
// No lock: the front end changes the list only while no run thread exists, and a run
// thread only reads it.
//
// Notes handed out through BreakPointInfo point into the list's own copy; each note lives
// in its own allocation, so the pointer stays valid until that break point is changed or
// removed, whatever happens to the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simio/SimIO.h"

class BreakPointList : private IBreakPointList {
public:
    BreakPointList();
    BreakPointList(const BreakPointList&) = delete;
    BreakPointList& operator=(const BreakPointList&) = delete;

    // The table the front end keeps as g_ifBreakPoint.
    IBreakPointList* Interface() { return this; }

    // Whether an enabled break point sits at address (the run threads' question).
    bool BreakPointAt(uint32_t address) const
    {
        for (const Entry& e : m_entries) {
            if (e.address == address && e.enabled) return true;
        }
        return false;
    }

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
    };

    // The first entry at address, or -1: the first match counts even if a changed
    // address made two entries share one.
    std::ptrdiff_t Find(uint32_t address) const;
    void Fill(const Entry& e, BreakPointInfo* out) const;

    std::vector<Entry> m_entries;
    // Enumeration position; any value from m_entries.size() up means past the end, which is
    // also where it starts, so that GetNextBreakPoint before GetFirstBreakPoint finds nothing.
    size_t m_cursor = SIZE_MAX;
};
