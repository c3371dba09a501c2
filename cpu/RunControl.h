// RunControl: when the simulated chip advances, and how fast.
//
// Three ways to run the program:
//   - SingleStep: one debug MachineStep on the caller's (GUI) thread, then an LCD refresh.
//   - StartRun: a debug run on a run thread; ends at a break point, at the run-to
//     address, on a stop request or on a simulation error.
//   - StartFreeRun: the same loop with the free-run step (no access checks, no
//     statistics, no clock-status notices).
// A run goes in slices of CyclesPer10ms simulated cycles; after each slice the run thread
// blocks until the 10 ms periodic timer has ticked since the slice began, so a run never
// goes faster than real time on average and never catches up after a slow stretch. The
// LCD is refreshed every CyclesPerLcdRefresh cycles. When the run ends the thread
// destroys the timer and calls RunEndedCallback (the debugger posts its stop command);
// the GUI then calls StopRun, which joins the finished thread.
//
// The same loop also runs unpaced (no timer, no waits) and on the caller's own thread,
// for the headless runner and benchmarks, optionally with a stop predicate checked after
// every step. The fast path pays for none of these when they are not asked for: mode,
// pacing and predicate are template parameters of the loop. The run's own limits (run-to
// address, cycle limit, break points, the stop request) are plain tests in the loop.
//
// Watchpoints come with the break point set: a debug run and a single step arm the chip's
// watch probe from it and, after a step in which the probe noted an access, let the set
// decide; the free run ignores them.
//
// HALT: a step that finds the CPU halted and leaves it halted is no arrival anywhere, so
// break points and the run-to address are not tested after it; they are after the step
// that halts the CPU and after the one that wakes it, where the CPU is about to execute
// the instruction at PC. While nothing can happen for many 5-cycle HALT steps (no
// peripheral event, no port edge, no interrupt to wake for) the loop spends them in one
// advance up to the next event or its own next test (slice end, LCD refresh, cycle
// limit); see SkipHaltSteps. A run with a stop predicate steps one HALT step at a time.
//
// Threads: while a run thread works it alone changes the chip and reads the break point
// list; the only flags shared with other threads are StopRequested, WaitForTick and the
// reset requests, all atomic. Simulation errors go to chip.Errors on the thread where
// they happen; the installed handler must not wait for the GUI thread (which may be
// joining the run thread) but hand the message over and return.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "chip/Chip.h"
#include "cpu/BreakPointList.h"
#include "cpu/MachineStep.h"
#include "platform/PeriodicTimer.h"

// Called once on the thread that ran, after a run has ended for any reason.
using RunEndedCallback = void (*)(void* context);
// Called on the thread that runs at the end of each slice of a run (paced or not) and once
// more when the run stops, before RunEndedCallback; never per step. The chip is not being
// changed while it is called, so it may copy what views show.
using SliceEndedCallback = void (*)(void* context);
// Called on the thread that carries out a Reset or power-on reset, just before it
// (done false) and just after it (done true).
using ResetCallback = void (*)(void* context, bool done);
// Asked after every step of a run that installed it; true ends the run.
using StopPredicate = bool (*)(const Chip& chip, void* context);

struct RunOptions {
    StepMode mode = StepMode::Debug;
    int32_t runTo = -1;   // RunToAddress: the run ends when PC equals it after a step
    bool paced = true;    // false: no timer and no waits, as fast as the host goes
    StopPredicate stopWhen = nullptr;
    void* stopContext = nullptr;
    // The run ends after the step with which its own cycle count (counted from 0 at its
    // start, in 64 bits: TotalCycles may wrap) reaches this.
    uint64_t cycleLimit = UINT64_MAX;
    // true: the slice in progress goes on (SliceCycles is kept) instead of a new one
    // beginning, so that a run taken up again at any step goes on exactly as one that
    // never stopped there.
    bool keepSlice = false;
};

// Why a run ended.
enum class RunEnd {
    Refused,      // not started: a run thread is present
    Stopped,      // StopRequested
    RunToAddress, // PC arrived at the run-to address
    BreakPoint,   // an enabled break point at PC
    Predicate,    // the stop predicate said so
    CycleLimit,   // the run's own cycles reached RunOptions::cycleLimit
    Error,        // a simulation error, reported through chip.Errors
    Watchpoint,   // a watchpoint fired (RunControl::WatchStop says how)
};

class RunControl {
public:
    static constexpr std::chrono::milliseconds PACING_PERIOD{10};
    static constexpr uint8_t JSR_OPCODE = 0x20;

    RunControl(Chip& chip, const BreakPointList& breakPoints);
    ~RunControl(); // stops and joins a run thread
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // ---- the front end's operations -----------------------------------------------
    // One debug step on this thread; errors go to chip.Errors (and then no LCD refresh
    // and no clock-status notice). Does nothing while a run thread is present.
    void SingleStep();
    // On a JSR: StartRun(the address after it), returning whether the run started.
    // Otherwise SingleStep, returning false.
    bool StepOver();
    // Start a debug / free run on a run thread; false when a run thread is present or the
    // thread could not be made. runTo -1 means no run-to address.
    bool StartRun(int32_t runTo);
    bool StartFreeRun(int32_t runTo);
    // Either run on a thread with all options.
    bool Start(const RunOptions& options);
    // If a run thread is present: request the stop, wait until the thread has ended and
    // release it. Called from the run thread itself it only requests the stop.
    void StopRun();
    bool IsRunThreadPresent() const { return m_thread.joinable(); }
    // Wall-clock length of the last run.
    uint32_t LastRunMilliseconds() const { return m_lastRunMilliseconds.load(std::memory_order_relaxed); }
    RunEnd LastRunEnd() const { return m_lastRunEnd.load(std::memory_order_relaxed); }
    // The cycles the current run has spent so far (on the run thread, for instance in a
    // stop predicate), or the last run spent (once it has ended).
    uint64_t RunCycles() const { return m_runCycles.load(std::memory_order_relaxed); }
    // The line of the watchpoint that ended the last run or stopped in the last single
    // step ("Write 1800H: 00H -> 2AH by 8123H STA 1800H"); empty when none did. Read it
    // once the run has ended.
    const std::string& WatchStop() const { return m_watchStop; }

    void SetClockStatusCallback(ClockStatusCallback callback, void* context);
    void SetRunEndedCallback(RunEndedCallback callback, void* context);
    // Set while no run is going on.
    void SetSliceEndedCallback(SliceEndedCallback callback, void* context);
    // Set while no run is going on.
    void SetResetCallback(ResetCallback callback, void* context);
    // Where debug runs and single steps count their cycles (null: nowhere, and a step
    // pays one test). Set while no run is going on; read the profile only then too.
    void SetProfile(CycleProfile* profile) { m_profile = profile; }
    CycleProfile* Profile() const { return m_profile; }

    // The Reset and power-on reset commands. While a run is going on the run thread
    // carries them out between two steps and goes on from the reset state; otherwise they
    // happen at once on this thread. Register faults go to chip.Errors.
    void RequestReset();
    void RequestPowerOnReset();

    // ---- the headless runner and tests --------------------------------------------
    // Runs on the calling thread until the run ends, with the end processing of a run
    // thread (RunEndedCallback included). Refused while a run thread is present.
    RunEnd RunOnThisThread(const RunOptions& options);
    // Ends the current run before its next step; safe from any thread, never blocks.
    void RequestStop();
    // Where pacing timers come from; null restores PeriodicTimer::Create.
    void SetTimerFactory(PeriodicTimerFactory factory);

private:
    enum : uint32_t { REQUEST_RESET = 1, REQUEST_POWER_ON = 2, REQUESTS_CLOSED = 4 };

    void Prepare(const RunOptions& options);
    RunEnd Run(const RunOptions& options);
    RunEnd Dispatch(const RunOptions& options);
    template <StepMode Mode, bool Paced, bool HasPredicate>
    RunEnd Loop(const RunOptions& options);
    void Request(uint32_t kind);
    void ServeRequests(uint32_t requests);
    void CloseRequests();
    void RefreshLcd(int32_t reason);
    void SliceEnded() const
    {
        if (m_sliceEnded != nullptr) m_sliceEnded(m_sliceEndedContext);
    }
    static void OnTick(void* context);

    Chip& m_chip;
    const BreakPointList& m_breakPoints;
    ClockStatusNotice m_clockStatus;
    RunEndedCallback m_runEnded = nullptr;
    void* m_runEndedContext = nullptr;
    SliceEndedCallback m_sliceEnded = nullptr;
    void* m_sliceEndedContext = nullptr;
    ResetCallback m_resetCallback = nullptr;
    void* m_resetContext = nullptr;
    PeriodicTimerFactory m_timerFactory = &PeriodicTimer::Create;
    CycleProfile* m_profile = nullptr;

    int32_t RunToAddress = -1;
    std::atomic<bool> StopRequested{true};
    std::atomic<bool> WaitForTick{false};
    // Reset requests for the running loop; REQUESTS_CLOSED while no loop will serve them.
    std::atomic<uint32_t> m_requests{REQUESTS_CLOSED};
    std::atomic<uint32_t> m_lastRunMilliseconds{0};
    std::atomic<RunEnd> m_lastRunEnd{RunEnd::Stopped};
    // Written only by the thread that runs; atomic so that others may read it.
    std::atomic<uint64_t> m_runCycles{0};
    // Written by the thread that runs, read after the run has ended.
    std::string m_watchStop;
    std::thread m_thread;
};
