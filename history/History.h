// History: the recent past of a debug session, kept so that any earlier instruction
// boundary can be brought back — Step Back and Reverse Run.
//
// What is kept: snapshots of the whole machine (MachineState, devices included) taken at
// slice ends every SnapshotEvery cycles, and between them a log of whatever changed the
// machine from outside the program: the port pins after each keyboard Scan that changed
// them (a key the user pressed, released or latched reaches the chip only that way; a
// replay gives the pins the same values at the same Scans) and the keyboard's own state
// where a run, step or slice ended, where a debug run began (a new slice starts there),
// where it ended and single steps took over (a single step refreshes the LCD after each
// step and keeps no schedule), resets, and edits of registers and memory (these are
// snapshots of their own, taken right after the change). From the nearest snapshot at or
// before a position the log leads to that position again; the replay runs the same loop
// the machine ran (with no break points), so the machine it gives is the same, bit for bit.
//
// Positions are cycles since the history began, in 64 bits: each step adds its cycles, so
// every instruction boundary (and every HALT step) has a position of its own.
//
//     History history(machine, &devices);
//     history.Restart();                         // a project was loaded: a new history
//     history.BeforeRun(); run ...; history.AfterRun();
//     history.BeforeStep(); single step ...; history.AfterStep();
//     if (history.CanStepBack()) history.StepBack();
//     ReverseStop why = history.ReverseContinue(breakPoints);
//
// Going forward from an earlier position (a run, a step, an edit) first forgets what came
// after it. Depth: snapshots older than MaxCycles behind the newest position, or beyond
// MaxBytes of memory, are dropped, oldest first; the oldest snapshot left is how far back
// the history reaches.
//
// Threads: the GUI thread calls everything while no run thread exists. During a run the
// run thread calls OnSliceEnded (from the run's slice-ended callback) and the reset
// callback; the read-only figures (Earliest, Newest, Bytes) are atomic and may be read
// from any thread at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpu/BreakPointList.h"
#include "cpu/Machine.h"
#include "history/HistoryLimits.h"
#include "history/KeyTap.h"
#include "state/MachineState.h"

// Why Reverse Run stopped.
enum class ReverseStop {
    None,       // nothing to go back to: the machine stayed where it was
    Start,      // no stop on the way: the oldest position the history holds
    BreakPoint, // the last break point hit before where the machine was
    Condition,  // the last step before where the machine was after which the extra stop said so
    Watchpoint, // the last step before where the machine was in which a watchpoint of the list fired
};

// Where a replay is; what a replay's watch is shown after each step.
struct HistoryReplayState;
using HistoryWatch = bool (*)(HistoryReplayState& a_state, void* a_context);

class History {
public:
    // a_pDevices may be null: the devices' states are then not part of the history.
    History(Machine& a_machine, IDeviceStates* a_pDevices, const HistoryLimits& a_limits = HistoryLimits{});
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    void SetLimits(const HistoryLimits& a_limits);
    const HistoryLimits& Limits() const { return m_limits; }

    // ---- recording --------------------------------------------------------------------
    // Forgets everything and begins again at the machine as it is now.
    void Restart();
    // Forgets everything; recording begins again at the next run, step or edit.
    void Clear();
    // Around a debug run: before it starts and after its thread has been joined.
    void BeforeRun();
    void AfterRun();
    // Around a single step.
    void BeforeStep();
    void AfterStep();
    // After the debugger changed registers, memory or the cycle count: from here on the
    // changed machine.
    void AfterEdit();
    // Before an edit that may still be given up: the machine as it is at the next run,
    // step or travel counts as edited.
    void NoteEdit() { m_bEditPending = !m_entries.empty(); }
    // On the run thread at each slice end (the run control's slice-ended callback).
    void OnSliceEnded();
    static void SliceEnded(void* a_context) { static_cast<History*>(a_context)->OnSliceEnded(); }
    // The run control's reset callback (Reset and power-on reset, in a run or not).
    static void ResetServed(void* a_context, bool a_done);

    // ---- travel -----------------------------------------------------------------------
    bool CanStepBack() const;
    // One step back: the instruction (or HALT step) before the current position. False,
    // with nothing changed, when there is none in the history.
    bool StepBack();
    // Back to the last stop before the current position: a break point of the list whose
    // condition holds there (log points never stop it; no hits are counted, and a hit
    // rule is taken to hold), a step in which one of the list's watchpoints fires as
    // in a forward run (WatchStop then says what the access was), or a step after which
    // a_extraStop (when given) says to stop; with none on the way, the oldest position.
    ReverseStop ReverseContinue(const BreakPointList& a_breakPoints, StopPredicate a_extraStop = nullptr,
                                void* a_extraContext = nullptr);
    // Brings back the machine at a_position (an instruction boundary in the history, else
    // the first one after it). False when the position lies outside the history.
    bool GoTo(uint64_t a_position);
    // The line of the watchpoint the last ReverseContinue stopped at, as a forward run
    // reports it ("Write 1800H: 00H -> 2AH by 8123H STA 1800H"); empty when none did.
    const std::string& WatchStop() const { return m_watchStop; }

    // ---- figures ----------------------------------------------------------------------
    bool IsEmpty() const { return m_nEntries.load(std::memory_order_relaxed) == 0; }
    // The current position of the machine (GUI thread, while no run is going on).
    uint64_t Position() const { return m_position; }
    uint64_t Earliest() const { return m_earliest.load(std::memory_order_relaxed); }
    uint64_t Newest() const { return m_newest.load(std::memory_order_relaxed); }
    size_t Bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    size_t SnapshotCount() const;
    // How many seconds of simulated time lie between the oldest position and the current
    // one, at the chip's current clock.
    double SecondsBack() const;
    // The replay's notices (devices that could not restore their state), once each.
    const std::vector<std::string>& Notices() const { return m_notices; }

private:
    struct Entry;
    enum class Advance : uint8_t { Run, Steps };
    class Replayer;

    void Sync();
    // The opening of a run or a step: the history begins, a pending edit becomes part of
    // it, or what came after the current position is forgotten.
    void Open();
    void FlushEdit();
    void Begin();
    void Truncate();
    void AddSnapshot(Advance a_mode);
    void AddMarker(uint8_t a_kind);
    void Trim();
    void Publish();
    size_t LastSnapshotAtOrBefore(uint64_t a_position, bool a_strictlyBefore) const;
    // The keyboard among the devices (named "keyboard"), or NO_DEVICE.
    static constexpr size_t NO_DEVICE = SIZE_MAX;
    size_t KeyDevice();
    void StartKeyTap();
    void StopKeyTap();
    static void OnScan(void* a_context, bool a_bBefore);
    void NoteScanPosition(uint64_t a_position);
    void NoteKeyboardState();
    // From the snapshot entry a_start to a_to, with a_watch (may be null) after each step.
    bool Walk(size_t a_start, uint64_t a_to, HistoryWatch a_watch, void* a_watchContext);
    bool RestoreEntry(const Entry& a_entry);

    Machine& m_machine;
    IDeviceStates* m_pDevices;
    HistoryLimits m_limits;
    std::vector<std::unique_ptr<Entry>> m_entries; // in position order
    // The position of the machine and the TotalCycles it had there.
    uint64_t m_position = 0;
    uint32_t m_total = 0;
    uint64_t m_end = 0; // the newest position recorded
    uint64_t m_lastSnapshot = 0;
    bool m_running = false;
    bool m_bEditPending = false;
    // The boundaries of the last segment Step Back walked, for the next Step Back.
    std::vector<uint64_t> m_boundaries;
    std::vector<std::string> m_notices;
    std::atomic<size_t> m_nEntries{0};
    std::atomic<uint64_t> m_earliest{0};
    std::atomic<uint64_t> m_newest{0};
    std::atomic<size_t> m_bytes{0};
    std::shared_ptr<const std::vector<uint8_t>> m_image; // the image of the newest snapshot
    // The replay's list: no break points; the watchpoints while Reverse Run looks for them.
    BreakPointList m_replayList;
    std::string m_watchStop;
    std::unique_ptr<RunControl> m_replay;
    // The keyboard: its state as last recorded, the Scan being looked at (its position
    // and its number among the Scans at that position), the port bytes before it.
    KeyTap m_keyTap;
    size_t m_keyDevice = NO_DEVICE;
    std::vector<uint8_t> m_lastKeyBytes;
    uint64_t m_scanPosition = UINT64_MAX;
    uint32_t m_scanOrdinal = 0;
    uint8_t m_pinsBefore[3] = {};
    // While a replay goes: where it is, and the next key entry it is to give the keyboard.
    HistoryReplayState* m_pReplay = nullptr;
    size_t m_nextKey = 0;
    // After a replay: the key entries from here on were not reached (at its end position).
    size_t m_keyCut = SIZE_MAX;
};
