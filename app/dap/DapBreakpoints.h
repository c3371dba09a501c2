// DapBreakpoints: the break points the editor asked for, and their union in the machine's
// break point list.
//
// The protocol sets break points by owner: each setBreakpoints call replaces those of one
// source file, setInstructionBreakpoints and setFunctionBreakpoints each replace their whole
// set. The machine has one list of addresses. Here each owner's addresses are kept apart,
// and Apply makes the list hold exactly their union: an address two owners share stays
// while either wants it. Apply changes the list, so it is called only while no run thread
// exists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cpu/BreakPointList.h"
#include "debug/BreakCondition.h"

// The owners of the instruction and function break points; a source file's owner is its
// path (or its source reference) as the editor named it.
inline constexpr const char* INSTRUCTION_OWNER = "\ninstructions";
inline constexpr const char* FUNCTION_OWNER = "\nfunctions";

struct WantedBreakpoint {
    int id = 0;           // the protocol's id of the break point that wants it
    uint16_t address = 0;
    std::string note;     // what the list's note says (file and line, or the name)
    std::shared_ptr<const BreakCondition> rule; // null: stops at every hit
};

class DapBreakpoints {
public:
    // A new protocol id.
    int NextId() { return ++m_nLastId; }
    void Replace(const std::string& a_strOwner, std::vector<WantedBreakpoint> a_vWanted);
    void Clear() { m_mapOwners.clear(); }
    // The list holds the union afterwards, and nothing else.
    void Apply(BreakPointList& a_list) const;
    // Every break point of the list counts its hits from 0 again (a restart).
    static void ResetHits(BreakPointList& a_list);
    // The ids of the break points at a_address (the stop's hitBreakpointIds).
    std::vector<int> IdsAt(uint16_t a_address) const;

private:
    std::map<std::string, std::vector<WantedBreakpoint>> m_mapOwners;
    int m_nLastId = 0;
};
