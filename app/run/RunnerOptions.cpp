/*
 * Turns tevrin-run's command line into a RunnerOptions, checking each value as it is read and
 * stopping at the first problem with its message in a_strError. Flags only set fields; value
 * options take the next argument; any other argument not starting with '-' is the project. File
 * names and the project are made absolute once, here. The rules that tie options together are
 * checked after the loop, and only when neither help nor version was asked for. RunnerUsage hands
 * out the help text for the caller to print.
 */
#include "app/run/RunnerOptions.h"

#include <charconv>
#include <filesystem>

#include "utility/ValueText.h"

namespace {

// Returned as it stands by RunnerUsage; the limits and defaults it states (cycles up to
// 4294967295, snapshot counts from 1, a trace limit above 0) match the checks in
// ParseRunnerOptions, so a change to one side needs the other.
const char* const USAGE =
    "Usage: tevrin-run [options] PROJECT\n"
    "\n"
    "Binds the device plug-ins beside the program, loads PROJECT (a .prj file) as the\n"
    "debugger does, runs it and reports. At least one of --cycles, --until, --break and\n"
    "--watch must be given: a run also ends at a simulation error or on Ctrl-C, but never on its\n"
    "own.\n"
    "\n"
    "  --cycles N            stop once the run's cycle count has reached N (decimal, up\n"
    "                        to 4294967295); it starts at TotalCycles and counts on in\n"
    "                        64 bits, so a wrap of TotalCycles cannot jump over N\n"
    "  --until ADDR          stop when PC equals ADDR after a step (value text, e.g. 8123H)\n"
    "  --break ADDR[:COND]   an enabled break point (repeatable); with COND it stops only\n"
    "                        where the expression holds, as in 8010H:'X == 3' (registers\n"
    "                        A X SP PC, flags, [addr], w[addr], TotalCycles, map symbols)\n"
    "  --watch ADDR[:TO][:r|w|rw][:COND]\n"
    "                        stop after the instruction that reads (r), writes (w, the\n"
    "                        default) or accesses (rw) ADDR or ADDR..TO (repeatable);\n"
    "                        ADDR may be a register name (IER) or a map symbol, ADDR@BANK\n"
    "                        watches the bank window only while BANK is in it, a byte of\n"
    "                        RAM is watched through all its views; with COND only where\n"
    "                        the expression holds, \"value\" being the byte read or written,\n"
    "                        as in 1800H:w:'value == 0'. The stop prints one line, as in\n"
    "                        \"Write 1800H: 00H -> 2AH by 8123H STA 1800H\"; the free run\n"
    "                        ignores watchpoints\n"
    "  --free                free run (fast executor, no access checks)\n"
    "  --realtime            pace to real time in 10 ms slices, as the debugger's Run does\n"
    "                        (default: as fast as possible)\n"
    "  --key CYCLE:KEY:HOLD  press PC key KEY (a key text as in a project's Def lines: a,\n"
    "                        enter, F1, NUM5, Space, ...) once TotalCycles >= CYCLE and\n"
    "                        release it HOLD cycles later (repeatable)\n"
    "  --lcd FILE.png        when the run ends, write the LCD panel's picture\n"
    "  --qv FILE.png         when the run ends, write the display controller's picture\n"
    "  --report FILE.htm     when the run ends, write the option report (print form)\n"
    "  --trace FILE          one line per executed instruction: the disassembly (address,\n"
    "                        bytes, mnemonic, operand), then A X SP, the flags NVBDIZC\n"
    "                        (upper case set, lower case clear) and TotalCycles, all as the\n"
    "                        instruction finds them; a write failure ends the run\n"
    "  --profile FILE.csv    count the cycles of the run per symbol of the map and, when it\n"
    "                        ends, write the table: a header line \"symbol,calls,\n"
    "                        instructions,cycles,share\" and one line a symbol, the most\n"
    "                        cycles first; calls are entries by JSR, BRK or interrupt,\n"
    "                        share is percent of the run's cycles; \"(no symbol)\" holds the\n"
    "                        code below the first symbol, \"(halted)\" the cycles in HALT.\n"
    "                        The free run counts nothing\n"
    "  --trace-limit BYTES   end the run before the trace would grow past BYTES\n"
    "                        (decimal; default 4294967296, that is 4 GiB); the trace\n"
    "                        keeps its whole lines\n"
    "  --load-state FILE     before the run, restore the machine (chip and devices) from a\n"
    "                        state file saved with the same program images; --cycles\n"
    "                        counts on from the saved TotalCycles\n"
    "  --save-state FILE     when the run ends, save the machine's state to FILE\n"
    "  --snapshot-every N    keep a history of the run: the whole machine after the first\n"
    "                        step at which N cycles or more have passed since the last\n"
    "                        snapshot, and the keys delivered; its size goes to standard\n"
    "                        error\n"
    "  --replay-check        with --snapshot-every: when the run ends, replay it from each\n"
    "                        snapshot and check that every next snapshot comes out the\n"
    "                        same, bit for bit (a recording sound device records the\n"
    "                        replays too)\n"
    "  --mem FROM:TO         print memory FROM..TO (inclusive) as lines\n"
    "                        \"XXXXH: bb bb ...\", 16 bytes a line (repeatable)\n"
    "  --state               print the final state as one JSON object: PC, A, X, SP, N, V,\n"
    "                        B, D, I, Z, C, TotalCycles, ClockStatus, stop (\"cycles\",\n"
    "                        \"until\", \"break\", \"watch\", \"error\"), error (the message or null),\n"
    "                        wall_ms\n"
    "  --version             print the version\n"
    "  --help                show this text\n"
    "\n"
    "Output: the line of a watchpoint's stop, --mem lines, then the --state object, on standard output. Messages the\n"
    "plug-ins log and message boxes (a simulation error among them) go to standard error.\n"
    "\n"
    "Ctrl-C (SIGINT) or SIGTERM during the run stops it: the outputs asked for are still\n"
    "written, --state shows stop \"error\" with the error \"The run was interrupted.\", and\n"
    "that message goes to standard error. A second signal ends the program at once.\n"
    "\n"
    "Every output file is written whole or not at all: it appears under its name only\n"
    "once complete, and a file already there stays as it was when writing fails.\n"
    "\n"
    "Exit status: 0 stopped as asked; 1 a simulation error (its message on standard\n"
    "error), an interrupted run or a trace that reached its limit; 2 bad arguments, a\n"
    "project that cannot be loaded, a plug-in that cannot be bound or refuses the chip,\n"
    "or an output file that cannot be written; 3 the replay check found a difference\n"
    "(named on standard error).\n"
    "\n"
    "Environment: QT_QPA_PLATFORM defaults to \"offscreen\". TEVRIN_PROGRAM_FOLDER, for\n"
    "testing only, names the folder to bind the plug-ins from instead of the program's.\n";

// A whole decimal count in 64 bits, or nothing. std::from_chars accepts no sign, space or prefix,
// so "-5", " 5" and "+5" fail; "12x" fails because ptr stops at 'x' short of end;
// "18446744073709551616" fails with result_out_of_range.
std::optional<uint64_t> ParseCount(const std::string& a_text)
{
    uint64_t value = 0;
    const char* end = a_text.data() + a_text.size();
    auto [ptr, ec] = std::from_chars(a_text.data(), end, value);
    // The empty test rejects "" up front rather than relying on from_chars reporting it.
    if (a_text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Every piece between colons, empty ones included; there is always at least one piece.
// "1000H:10FFH" gives two, "a::b" gives "a", "" and "b", "" gives one empty piece.
std::vector<std::string> SplitColons(const std::string& a_text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = a_text.find(':', start);
        // When no colon is left, colon is npos and substr takes the rest of the text.
        parts.push_back(a_text.substr(start, colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}

// The path against the current folder; if that fails, the text is kept as given instead of failing
// the parse.
std::string Absolute(const std::string& a_path)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(a_path, ec);
    return ec ? a_path : path.string();
}

} // namespace

const char* RunnerUsage()
{
    return USAGE;
}

// A 16-bit address in the value text the usage describes (as 8123H), or nothing for empty text,
// text over 32 characters, a value outside 0..0FFFFH or any exception the conversion throws.
std::optional<uint16_t> ParseAddress(const std::string& a_text)
{
    if (a_text.empty() || a_text.size() > 32) return std::nullopt;
    try {
        int32_t value = StrToIntBySuffix(a_text.c_str(), int32_t(a_text.size()));
        if (value < 0 || value > 0xFFFF) return std::nullopt;
        return uint16_t(value);
    } catch (...) {
        return std::nullopt;
    }
}

// Returns the options, or nullopt with a_strError set; options seen before an error are dropped
// with it. A repeated single-value option keeps its last value, while --break, --watch, --key and
// --mem add one entry each.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& a_strError)
{
    RunnerOptions options;
    bool traceLimitGiven = false;
    // Sets the message and gives nullopt, so each check can end the parse in one return.
    auto fail = [&](std::string text) -> std::optional<RunnerOptions> {
        a_strError = std::move(text);
        return std::nullopt;
    };
    // argv[0] is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and moves i past it, so that value is
        // never read as an option of its own; false at the end of the list.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--free") {
            options.freeRun = true;
        } else if (arg == "--realtime") {
            options.realTime = true;
        } else if (arg == "--state") {
            options.state = true;
        } else if (arg == "--replay-check") {
            options.replayCheck = true;
        } else if (arg == "--cycles" || arg == "--until" || arg == "--break" || arg == "--watch" || arg == "--key" ||
                   arg == "--lcd" || arg == "--qv" || arg == "--report" || arg == "--trace" || arg == "--profile" ||
                   arg == "--mem" || arg == "--load-state" || arg == "--save-state" ||
                   arg == "--snapshot-every" || arg == "--trace-limit") {
            // Anything that follows is taken as the value, even text starting with "--", as in
            // "--trace --state".
            if (!value(text)) return fail(arg + " needs a value");
            if (arg == "--cycles") {
                auto n = ParseCount(text);
                // TotalCycles is a 32-bit count.
                if (!n || *n > UINT32_MAX) return fail("--cycles: not a decimal count up to 4294967295: " + text);
                options.cycles = *n;
            } else if (arg == "--snapshot-every") {
                auto n = ParseCount(text);
                // 0 is refused: each snapshot must cover at least one cycle.
                if (!n || *n == 0 || *n > UINT32_MAX)
                    return fail("--snapshot-every: not a decimal count from 1 to 4294967295: " + text);
                options.snapshotEvery = *n;
            } else if (arg == "--trace-limit") {
                auto n = ParseCount(text);
                // There is no upper bound; the default limit applies only when this option is
                // absent.
                if (!n || *n == 0) return fail("--trace-limit: not a decimal count of bytes above 0: " + text);
                options.traceLimit = *n;
                traceLimitGiven = true;
            } else if (arg == "--until") {
                auto address = ParseAddress(text);
                if (!address) return fail(arg + ": not an address 0..0FFFFH: " + text);
                options.until = *address;
            } else if (arg == "--break") {
                const size_t colon = text.find(':');
                // Split at the first colon only, so the condition may hold colons of its own:
                // "8010H:X == 3" gives 8010H and "X == 3"; without a colon the whole text is the
                // address and the condition is empty.
                auto address = ParseAddress(text.substr(0, colon));
                if (!address) return fail(arg + ": not an address 0..0FFFFH: " + text.substr(0, colon));
                options.breakPoints.push_back(
                    BreakSpec{*address, colon == std::string::npos ? std::string() : text.substr(colon + 1)});
            } else if (arg == "--watch") {
                // Kept as text; RunProject parses it with ParseWatchpoint once the project's
                // symbols are loaded.
                options.watchpoints.push_back(text);
            } else if (arg == "--key") {
                // The key text may itself be ":" (the key of ';' and ':').
                const size_t first = text.find(':');
                // The cycle ends at the first colon and the hold begins after the last, so the key
                // text is whatever lies between: "100:::50" gives first 3, last 5 and key ":".
                const size_t last = text.rfind(':');
                // One colon (first equals last) or an empty key ("100::50", first 3, last 4) is
                // refused.
                if (first == std::string::npos || last <= first + 1)
                    return fail("--key: expected CYCLE:KEY:HOLD: " + text);
                auto at = ParseCount(text.substr(0, first));
                auto hold = ParseCount(text.substr(last + 1));
                if (!at || !hold) return fail("--key: expected CYCLE:KEY:HOLD: " + text);
                options.keys.push_back(KeyPress{*at, *hold, text.substr(first + 1, last - first - 1)});
            } else if (arg == "--mem") {
                // Exactly FROM and TO; "1000H" alone or "1000H:1010H:x" is refused.
                std::vector<std::string> parts = SplitColons(text);
                if (parts.size() != 2) return fail("--mem: expected FROM:TO: " + text);
                auto from = ParseAddress(parts[0]);
                auto to = ParseAddress(parts[1]);
                // FROM equal to TO is a single byte; a range running backwards is refused.
                if (!from || !to || *to < *from) return fail("--mem: expected FROM:TO with FROM <= TO: " + text);
                options.memory.push_back(MemoryRange{*from, *to});
            } else {
                // Only the file options reach this branch; an empty name would give an empty path,
                // the same as the option never being given.
                if (text.empty()) return fail(arg + " needs a file name");
                // The chain ends in --trace, the one file option not named before it.
                std::string& target = arg == "--lcd"          ? options.lcdPicture
                                      : arg == "--qv"         ? options.displayPicture
                                      : arg == "--report"     ? options.report
                                      : arg == "--load-state" ? options.loadState
                                      : arg == "--save-state" ? options.saveState
                                      : arg == "--profile"    ? options.profile
                                                              : options.trace;
                // Stored absolute, so the name keeps meaning the same file if the current folder
                // changes later.
                target = Absolute(text);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else {
            if (!options.project.empty()) return fail("more than one project: " + arg);
            options.project = Absolute(arg);
        }
    }
    // Help or version needs neither a project nor an end for the run.
    if (options.help || options.version) return options;
    if (options.project.empty()) return fail("no project given");
    // The replay works on the history, which only --snapshot-every keeps.
    if (options.replayCheck && !options.snapshotEvery) return fail("--replay-check needs --snapshot-every");
    // Given without --trace the limit would have no effect, so the pair is refused instead.
    if (traceLimitGiven && options.trace.empty())
        return fail("--trace-limit needs --trace");
    // None of the remaining options stops a run; the usage notes it otherwise ends only at a
    // simulation error or a signal.
    if (!options.cycles && !options.until && options.breakPoints.empty() && options.watchpoints.empty())
        return fail("the run needs an end: give --cycles, --until, --break or --watch");
    return options;
}
