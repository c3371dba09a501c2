// BreakPointSet: what a run thread needs to know about the break points, frozen.
//
// The editing side (the front end's thread) never changes a set that has been published:
// every change of the break point list builds a new set and publishes it through an
// atomic pointer (BreakPointList::Publish). A run thread takes the current set at the
// start of each slice and tests PC against it after every step with one bit test: no
// lock, no allocation, no indirect call. A change made during a run therefore takes
// effect at the next slice, within 10 ms of simulated time.
//
// Only when the bit is set does the run go the slow way (Decide, out of line): count the
// hit, evaluate the break point's condition and hit rule, write its log message.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpu/WatchpointSet.h"
#include "debug/BreakCondition.h"

class Chip;

// Where log points write their messages; called on the run thread.
using BreakLogSink = void (*)(const char* a_zMessage, void* a_context);

struct BreakPointSet {
    static constexpr uint32_t WORDS = 0x10000 / 64;

    // One bit per address: an enabled break point is there.
    uint64_t enabled[WORDS] = {};

    // The enabled break points in address order, for the slow way.
    struct Rule {
        uint32_t address;
        std::shared_ptr<const BreakCondition> condition; // null: a plain break point
        std::shared_ptr<std::atomic<uint32_t>> hits;
    };
    std::vector<Rule> rules;
    BreakLogSink logSink = nullptr;
    void* logContext = nullptr;
    // The enabled watchpoints; null when there are none.
    std::shared_ptr<const WatchpointSet> watch;

    bool Has(uint32_t address) const { return ((enabled[(address >> 6) & (WORDS - 1)] >> (address & 63)) & 1) != 0; }
    void Mark(uint32_t address) { enabled[(address >> 6) & (WORDS - 1)] |= uint64_t(1) << (address & 63); }

    // After Has(address): whether the run stops here. Counts the hit when the condition
    // holds, writes a log point's message instead of stopping.
    bool Decide(uint32_t address, const Chip& chip) const;
    // After Has(address), for a look back over a course already run: whether a stop here
    // is possible — the condition holds and it is no log point. Nothing is counted or
    // written; a hit rule is taken to hold (the hits of the way forward are not known).
    bool CouldStop(uint32_t address, const Chip& chip) const;
};
