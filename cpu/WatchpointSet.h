// WatchpointSet: the watchpoints a run thread tests, frozen.
//
// Built by the break point list whenever its watchpoints change and published with its
// break point set (cpu/BreakPointSet.h), so that a run takes both at the start of each
// slice. The set arms the chip's WatchProbe with its two tables of hot addresses: every
// CPU address through which a read or a write can reach a watched byte. Only an access to
// a hot address is noted, and only after a step with a noted access does Decide look at
// the watchpoints themselves: which one the access reaches (the same RAM byte through
// any view, the bank in the window), its condition, and the line that reports the stop.
//
// Only the debug executor notes accesses: the free run ignores watchpoints, and writes
// the debugger makes (Chip::WriteByte) never pass the executor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpu/Watchpoint.h"

class Chip;

struct WatchpointSet {
    static constexpr uint32_t WORDS = 0x10000 / 64;

    uint64_t readHot[WORDS] = {};
    uint64_t writeHot[WORDS] = {};
    std::vector<Watchpoint> rules; // the enabled watchpoints
    bool anyRead = false;
    bool anyWrite = false;

    // Null when no watchpoint of a_list is enabled.
    static std::shared_ptr<const WatchpointSet> Build(const std::vector<Watchpoint>& a_list);

    // Points the chip's probe at the tables (null tables for a kind nothing watches).
    void Arm(Chip& a_chip) const;

    // After a step: whether one of the accesses the probe noted stops the run; if so
    // a_line says what happened, as in "Write 1800H: 00H -> 2AH by 8123H STA 1800H" or
    // "Read 000EH: 06H by 8120H LDA IER". The noted accesses are used up either way.
    bool Decide(Chip& a_chip, std::string& a_line) const;

    // Whether a_watch reaches the byte at a_address (bank by the window's current one).
    static bool Reaches(const Watchpoint& a_watch, uint32_t a_address, uint32_t a_bank);
};
