// The command line of tevrin-run, read into one plain record before anything is bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One scheduled key: pressed once the run has spent pressAt cycles, released HOLD cycles later.
struct KeyPress {
    uint64_t pressAt = 0;
    uint64_t hold = 0;
    std::string keyText;
};

struct MemoryRange {
    uint32_t from = 0;
    uint32_t to = 0;
};

// A break point, with an optional condition (an expression, checked once the project's
// map is known).
struct BreakSpec {
    uint16_t address = 0;
    std::string condition;
};
// A trace ends the run before it grows past this many bytes unless told otherwise: an
// end that is never reached must not fill the disk.
constexpr uint64_t DEFAULT_TRACE_LIMIT = uint64_t(4) << 30;

struct RunnerOptions {
    std::string project;                // absolute: a project load changes the current folder
    std::optional<uint64_t> cycles;     // stop once the run has spent this many cycles
    std::optional<uint16_t> until;      // stop when PC equals it after a step
    std::vector<BreakSpec> breakPoints;
    std::vector<std::string> watchpoints; // the texts of --watch, read once the map is known
    bool freeRun = false;
    bool realTime = false;
    std::vector<KeyPress> keys;
    std::string lcdPicture;             // every file name below is absolute, or empty
    std::string displayPicture;
    std::string report;
    std::string trace;
    std::string profile;                // the cycle profile's CSV, written when the run has ended
    std::string loadState;              // restored before the run starts
    std::string saveState;              // written when the run has ended
    std::optional<uint64_t> snapshotEvery; // the history: a snapshot every N cycles or more
    bool replayCheck = false;           // replay the history and compare
    uint64_t traceLimit = DEFAULT_TRACE_LIMIT;
    std::vector<MemoryRange> memory;
    bool state = false;
    bool help = false;
    bool version = false;
};

// Reads argv[1..argc-1]. On a bad command line returns nothing and puts the reason into
// a_strError.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& a_strError);

// An address text (value text: 8123H, 33059, 1000000B, ...) in 0..FFFFH.
std::optional<uint16_t> ParseAddress(const std::string& a_text);

// The --help text.
const char* RunnerUsage();
