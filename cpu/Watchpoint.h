// Watchpoint: stop when the program reads or writes an address or a range.
//
//   range       first and last CPU address (inclusive); a byte of RAM is watched through
//               every view that reaches it: a watch on 1805H also fires on a write to
//               85H, 105H, 805H (low nibble) or 1005H (high nibble), and a watch on the
//               low-nibble byte 805H fires on writes that reach that nibble only
//   kind        read, write or access (either)
//   bank        -1, or the bank that must be in the bank window (4000H-7FFFH) for an
//               access there to count
//   condition   an expression (debug/Expression.h) in which "value" is the byte read or
//               the byte the CPU stored; empty: every access counts
//
// The text form (the runner's --watch, the editor integration, the dialog's summary):
//
//   ADDR[@BANK][:TO][:r|w|rw][:COND]     1800H   1800H:180FH:w   IER:w:value & 80H
//                                        4000H@3:rw   Ticks.lo:r
//
// ADDR and TO are constant expressions (numbers, map symbols, register names); the kind
// is w when it is left out. The stop a watchpoint makes comes after the instruction that
// accessed, with one line that says what happened (WatchpointSet::Decide).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "debug/Expression.h"

enum WatchKind : uint8_t { WATCH_READ = 1, WATCH_WRITE = 2, WATCH_ACCESS = 3 };

struct Watchpoint {
    uint32_t first = 0;
    uint32_t last = 0;
    uint8_t kind = WATCH_WRITE;
    int32_t bank = -1;
    Expression condition;
    bool enabled = true;

    // The text form above (addresses in the chip's notation, the kind always written).
    std::string Text() const;
};

// "r", "w", "rw" (any letter case); false for another word.
bool ParseWatchKind(std::string_view a_text, uint8_t& a_kind);
const char* WatchKindText(uint8_t a_kind);

// Reads the text form; on failure a_error says why ("bad range: 1900H is before 1800H").
bool ParseWatchpoint(std::string_view a_text, const ExprSymbolLookup& a_symbols, Watchpoint& a_out,
                     std::string& a_error);

// The parts one by one, as the dialog has them: address, optional end (empty: one byte),
// optional bank (empty: any), condition (empty: none).
bool MakeWatchpoint(std::string_view a_address, std::string_view a_to, std::string_view a_bank, uint8_t a_kind,
                    std::string_view a_condition, const ExprSymbolLookup& a_symbols, Watchpoint& a_out,
                    std::string& a_error);
