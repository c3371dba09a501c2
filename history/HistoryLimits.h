// HistoryLimits: how much of the past the history keeps, and how densely.
#pragma once

#include <cstddef>
#include <cstdint>

struct HistoryLimits {
    // Positions further back than this behind the newest one are let go.
    uint64_t maxCycles = 100'000'000;
    // The snapshots and the log together stay below this.
    size_t maxBytes = size_t(256) << 20;
    // A snapshot at the first slice end after this many cycles since the last one. Going
    // to any position replays at most about this many cycles (twice for Step Back).
    uint64_t snapshotEvery = 1'000'000;
};
