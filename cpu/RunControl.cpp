#include "cpu/RunControl.h"

#include <system_error>

#include "cpu/HaltSkip.h"
#include "cpu/OpcodeTable.h"
#include "platform/Clock.h"

RunControl::RunControl(Chip& chip, const BreakPointList& breakPoints)
    : m_chip(chip), m_breakPoints(breakPoints)
{
    m_clockStatus.lastNotified = chip.Per.ClockStatus;
}

RunControl::~RunControl()
{
    StopRun();
}

void RunControl::SetClockStatusCallback(ClockStatusCallback callback, void* context)
{
    m_clockStatus.callback = callback;
    m_clockStatus.context = context;
}

void RunControl::SetRunEndedCallback(RunEndedCallback callback, void* context)
{
    m_runEnded = callback;
    m_runEndedContext = context;
}

void RunControl::SetSliceEndedCallback(SliceEndedCallback callback, void* context)
{
    m_sliceEnded = callback;
    m_sliceEndedContext = context;
}

void RunControl::SetResetCallback(ResetCallback callback, void* context)
{
    m_resetCallback = callback;
    m_resetContext = context;
}

void RunControl::SetTimerFactory(PeriodicTimerFactory factory)
{
    m_timerFactory = factory != nullptr ? factory : &PeriodicTimer::Create;
}

void RunControl::RefreshLcd(int32_t reason)
{
    ISimIOLcd* lcd = m_chip.Devices.Lcd;
    if (lcd != nullptr) SIMIO_CALL(lcd, Refresh, reason);
}

// ---- single step ----------------------------------------------------------------------

void RunControl::SingleStep()
{
    if (IsRunThreadPresent()) return;
    m_watchStop.clear();
    const BreakPointSet& set = *m_breakPoints.AcquireSet();
    const WatchpointSet* watch = set.watch.get();
    if (watch != nullptr) watch->Arm(m_chip);
    try {
        MachineStep<StepMode::Debug>(m_chip, m_clockStatus, m_profile);
    } catch (...) {
        m_chip.Watch.Disarm();
        m_breakPoints.ReleaseSet();
        m_chip.Errors.ReportCurrentException();
        return;
    }
    if (m_chip.Watch.pending != 0) watch->Decide(m_chip, m_watchStop);
    m_chip.Watch.Disarm();
    m_breakPoints.ReleaseSet();
    RefreshLcd(SIMIO_REFRESH_NOW);
}

bool RunControl::StepOver()
{
    const uint16_t pc = m_chip.Cpu.PC;
    if (m_chip.ChipMemory[pc] == JSR_OPCODE) {
        // The length the disassembler shows, so the run stops where the listing says.
        const uint32_t after = (pc + InstructionLengthTable[JSR_OPCODE]) & 0xFFFF;
        return StartRun(int32_t(after));
    }
    SingleStep();
    return false;
}

// ---- starting and stopping ------------------------------------------------------------

bool RunControl::StartRun(int32_t runTo)
{
    return Start(RunOptions{StepMode::Debug, runTo, true, nullptr, nullptr, UINT64_MAX});
}

bool RunControl::StartFreeRun(int32_t runTo)
{
    return Start(RunOptions{StepMode::Free, runTo, true, nullptr, nullptr, UINT64_MAX});
}

void RunControl::Prepare(const RunOptions& options)
{
    StopRequested.store(false);
    RunToAddress = options.runTo;
    m_watchStop.clear();
    m_runCycles.store(0, std::memory_order_relaxed);
    m_requests.store(0);
}

bool RunControl::Start(const RunOptions& options)
{
    if (IsRunThreadPresent()) return false;
    Prepare(options);
    try {
        m_thread = std::thread([this, options] { Run(options); });
    } catch (const std::system_error&) {
        m_requests.store(REQUESTS_CLOSED);
        StopRequested.store(true);
        return false;
    }
    return true;
}

RunEnd RunControl::RunOnThisThread(const RunOptions& options)
{
    if (IsRunThreadPresent()) return RunEnd::Refused;
    Prepare(options);
    return Run(options);
}

void RunControl::RequestStop()
{
    StopRequested.store(true);
    // Also end a wait for the tick, so that a stop never waits for the timer.
    WaitForTick.store(false);
    WaitForTick.notify_all();
}

void RunControl::StopRun()
{
    if (!IsRunThreadPresent()) return;
    RequestStop();
    if (m_thread.get_id() == std::this_thread::get_id()) return; // cannot join itself
    m_thread.join();
    m_thread = std::thread();
}

// ---- reset requests -------------------------------------------------------------------

void RunControl::RequestReset()
{
    Request(REQUEST_RESET);
}

void RunControl::RequestPowerOnReset()
{
    Request(REQUEST_POWER_ON);
}

void RunControl::Request(uint32_t kind)
{
    const uint32_t before = m_requests.fetch_or(kind);
    if ((before & REQUESTS_CLOSED) == 0) return; // the running loop will do it
    // No loop is changing the chip (none runs, or it has ended): do it here.
    try {
        ServeRequests(kind);
    } catch (...) {
        m_chip.Errors.ReportCurrentException();
    }
}

void RunControl::ServeRequests(uint32_t requests)
{
    if ((requests & (REQUEST_POWER_ON | REQUEST_RESET)) == 0) return;
    // The callback hears of the end of the reset even when it fails part way.
    struct Announce {
        const RunControl& self;
        explicit Announce(const RunControl& a_self) : self(a_self) { Send(false); }
        ~Announce() { Send(true); }
        void Send(bool done) const
        {
            if (self.m_resetCallback != nullptr) self.m_resetCallback(self.m_resetContext, done);
        }
    } announce{*this};
    // A power-on reset includes the register reset.
    if ((requests & REQUEST_POWER_ON) != 0) {
        m_chip.PowerOnReset();
    } else {
        m_chip.ResetRegisters();
    }
}

void RunControl::CloseRequests()
{
    // Requests that came after the loop's last look are still carried out on this thread;
    // after the exchange, Request does them itself.
    const uint32_t pending = m_requests.exchange(REQUESTS_CLOSED);
    try {
        ServeRequests(pending);
    } catch (...) {
        m_chip.Errors.ReportCurrentException();
    }
}

// ---- the run --------------------------------------------------------------------------

void RunControl::OnTick(void* context)
{
    auto* self = static_cast<RunControl*>(context);
    self->WaitForTick.store(false, std::memory_order_release);
    self->WaitForTick.notify_one();
}

RunEnd RunControl::Run(const RunOptions& options)
{
    const uint32_t start = NowMilliseconds();
    bool measured = false;
    RunEnd end = RunEnd::Error;
    std::unique_ptr<PeriodicTimer> timer;
    try {
        if (!options.keepSlice) m_chip.Per.SliceCycles = 0;
        m_chip.SchedulePeripherals();
        if (options.paced) {
            timer = m_timerFactory(PACING_PERIOD, &RunControl::OnTick, this);
            if (timer == nullptr) throw BaseCpuException{TIMER_UNAVAILABLE};
        }
        end = Dispatch(options);
    } catch (...) {
        // The time is taken before the error is shown, which may wait for the user.
        m_lastRunMilliseconds.store(NowMilliseconds() - start, std::memory_order_relaxed);
        measured = true;
        m_chip.Errors.ReportCurrentException();
        end = RunEnd::Error;
    }
    m_chip.SettlePeripherals();
    CloseRequests();
    SliceEnded();
    if (!measured) m_lastRunMilliseconds.store(NowMilliseconds() - start, std::memory_order_relaxed);
    timer.reset();
    m_lastRunEnd.store(end, std::memory_order_relaxed);
    StopRequested.store(true);
    if (m_runEnded != nullptr) m_runEnded(m_runEndedContext);
    return end;
}

RunEnd RunControl::Dispatch(const RunOptions& o)
{
    using LoopFunction = RunEnd (RunControl::*)(const RunOptions&);
    constexpr StepMode D = StepMode::Debug, F = StepMode::Free;
    // Indexed [free run][paced][predicate].
    static constexpr LoopFunction loops[2][2][2] = {
        {{&RunControl::Loop<D, false, false>, &RunControl::Loop<D, false, true>},
         {&RunControl::Loop<D, true, false>, &RunControl::Loop<D, true, true>}},
        {{&RunControl::Loop<F, false, false>, &RunControl::Loop<F, false, true>},
         {&RunControl::Loop<F, true, false>, &RunControl::Loop<F, true, true>}},
    };
    const LoopFunction loop = loops[o.mode == F][o.paced][o.stopWhen != nullptr];
    return (this->*loop)(o);
}

template <StepMode Mode, bool Paced, bool HasPredicate>
RunEnd RunControl::Loop([[maybe_unused]] const RunOptions& options)
{
    Chip& chip = m_chip;
    PeripheralState& per = chip.Per;
    const int32_t runTo = RunToAddress;
    const uint64_t cycleLimit = options.cycleLimit;
    uint64_t runCycles = m_runCycles.load(std::memory_order_relaxed);
    [[maybe_unused]] CycleProfile* const profile = m_profile;
    // Published whenever the loop is left, and after each step for a predicate.
    struct Publish {
        std::atomic<uint64_t>& to;
        const uint64_t& value;
        ~Publish() { to.store(value, std::memory_order_relaxed); }
    } publish{m_runCycles, runCycles};
    // Break points edited meanwhile come into force at the next slice.
    // The probe never outlives the set it points into.
    struct HeldSet {
        const BreakPointList& list;
        Chip& chip;
        ~HeldSet()
        {
            chip.Watch.Disarm();
            list.ReleaseSet();
        }
    } held{m_breakPoints, chip};
    for (;;) {
        // A tick that comes from here on ends the wait at the end of this slice.
        if constexpr (Paced) WaitForTick.store(true, std::memory_order_relaxed);
        const BreakPointSet& breakPoints = *m_breakPoints.AcquireSet();
        if constexpr (Mode == StepMode::Debug) {
            if (breakPoints.watch != nullptr) {
                breakPoints.watch->Arm(chip);
            } else {
                chip.Watch.Disarm();
            }
        }
        for (;;) {
            if (StopRequested.load(std::memory_order_relaxed)) return RunEnd::Stopped;
            if (m_requests.load(std::memory_order_relaxed) != 0) ServeRequests(m_requests.exchange(0));

            const uint32_t cyclesBefore = per.TotalCycles;
            const bool haltedBefore = per.Halted;
            uint32_t skip = 0;
            if constexpr (!HasPredicate) {
                if (haltedBefore) skip = HaltStepsToSkip(chip, RunBounds{cycleLimit - runCycles});
            }
            if (skip > 1) {
                SkipHaltSteps(chip, skip);
                if constexpr (Mode == StepMode::Debug) {
                    if (profile != nullptr) profile->CountHalted(per.TotalCycles - cyclesBefore);
                    if (per.ClockStatus != m_clockStatus.lastNotified) m_clockStatus.Send(per.ClockStatus);
                }
            } else {
                MachineStep<Mode, true>(chip, m_clockStatus, profile);
            }
            runCycles += uint32_t(per.TotalCycles - cyclesBefore);
            if constexpr (HasPredicate) m_runCycles.store(runCycles, std::memory_order_relaxed);
            if constexpr (Mode == StepMode::Debug) {
                if (chip.Watch.pending != 0 && breakPoints.watch->Decide(chip, m_watchStop)) {
                    return RunEnd::Watchpoint;
                }
            }

            // After the step: the instruction at the start address always runs. A step
            // that leaves a halted CPU halted arrives nowhere.
            if (!haltedBefore || !per.Halted) {
                const uint16_t pc = chip.Cpu.PC;
                if (int32_t(pc) == runTo) return RunEnd::RunToAddress;
                if (breakPoints.Has(pc) && breakPoints.Decide(pc, chip)) return RunEnd::BreakPoint;
            }
            if constexpr (HasPredicate) {
                if (options.stopWhen(chip, options.stopContext)) return RunEnd::Predicate;
            }
            if (runCycles >= cycleLimit) return RunEnd::CycleLimit;
            if (int64_t(per.LcdCycles) > int64_t(per.CyclesPerLcdRefresh)) {
                per.LcdCycles = 0;
                RefreshLcd(SIMIO_REFRESH_PERIODIC);
            }
            if (per.SliceCycles > per.CyclesPer10ms) break;
        }
        per.SliceCycles = 0; // the excess is dropped, not carried into the next slice
        chip.SettlePeripherals(); // what is seen at a slice end is exact
        SliceEnded();
        if constexpr (Paced) {
            while (WaitForTick.load(std::memory_order_acquire)) {
                WaitForTick.wait(true, std::memory_order_acquire);
            }
        }
    }
}
