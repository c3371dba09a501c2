// tevrin-bench: how fast the simulation runs the demo firmware, and how well a paced run
// keeps to real time.
//
// The project is loaded as the debugger loads it (ProjectLoader, message boxes written to
// standard error, no views). Then, from one run of this program:
//
//   Unpaced throughput, debug and free-run step: RunControl::RunOnThisThread with
//   paced = false and no stop predicate, so the loop measured is the one the headless
//   runner uses; a second thread asks for the stop after the measuring time. Reported in
//   simulated cycles per host second and as a multiple of real time at the chip's fastest
//   clock (8 MHz), once on the wall clock and once (suffix _cpu) on this thread's CPU time,
//   which other load on the machine disturbs less. The time goes in five parts; the best
//   part on CPU time (suffix _cpu_best) is the least disturbed figure.
//
//   The same on a small loop of the bench's own (prefix own_), which never halts: the
//   demo sleeps in HALT most of the time, a busy firmware does not. The targets are judged
//   on this loop; the demo's figures are kept as such.
//
//   The run loop's own cost: that loop through the bare executors (exec_fast_, exec_debug_)
//   and through RunControl (run_free_, run_debug_), interleaved in rounds, on CPU time, and
//   the shares run / executor and free / debug.
//
//   Paced runs (RunControl::Start, debug step, the 10 ms timer) at FCpu 8 MHz, 1 MHz and
//   32,768 Hz: simulated time (cycles / FCpu) per wall-clock second, and the process CPU
//   time per wall-clock second (1.0 = one core busy, the sampling thread's own time left
//   out). Both come from samples taken at ticks of the pacing timer in the middle of the
//   run, so that the start of the run (whose first slice runs before any tick) does not
//   count; the _whole_run_ figures include it.
//
// The clock: the demo sets its own clocks once, at reset. The bench lets it get past that,
// then writes SYSTEM (0x1D) itself: RC on with divider bits 5-4 for 8 MHz or 1 MHz, the
// crystal bits left as the demo set them (its 64 Hz tick counts the crystal); 0x82 for the
// 32,768 Hz crystal as CPU clock. If the firmware changes the CPU clock during a paced run
// (a watchdog reset would run its clock set-up again), that case is run again on a small
// loop of the bench's own poked into ROM, and the output says so. At 32,768 Hz the demo
// does: its longest main-loop passes take longer than its watchdog's half second there.
//
// Every figure is one "name value" line on standard output; notes go to standard error.
// The targets are reported, never enforced: the exit status only tells whether the runs
// could be made.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/BareStep.h"
#include "chip/Chip.h"
#include "cpu/Machine.h"
#include "cpu/RunControl.h"
#include "cpu/SimulationError.h"
#include "cpu/Watchpoint.h"
#include "debug/CycleProfile.h"
#include "project/IProjectViews.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "utility/INotifier.h"

#ifndef TEVRIN_DEMO_PROJECT
#define TEVRIN_DEMO_PROJECT "demo/demo.prj"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FASTEST_FCPU = 8e6;

// SYSTEM (0x1D) bits the bench sets.
constexpr uint8_t SYSTEM_KEEP_CRYSTAL = 0x03; // external oscillator on, drive strength
constexpr uint8_t SYSTEM_RC_ON = 0x04;
constexpr uint8_t SYSTEM_CRYSTAL_CPU = 0x82;  // CPU from the crystal, crystal on, RC off

// The targets on the reference machine (2 cores).
constexpr double TARGET_DEBUG_X = 12.0;
constexpr double TARGET_FREE_X = 20.0;
constexpr double TARGET_PACED_TOLERANCE = 0.01;
constexpr double TARGET_PACED_CPU_1MHZ = 0.02;
constexpr double TARGET_RUN_FREE_SHARE_OF_EXEC = 0.6;
constexpr double TARGET_RUN_DEBUG_SHARE_OF_EXEC = 0.5;
constexpr double TARGET_RUN_FREE_OVER_DEBUG = 1.3;
// A debug run with eight watchpoints keeps this share of one without.
constexpr double TARGET_RUN_DEBUG_WATCH8_SHARE = 0.8;
// A debug run with eight watchpoints and the cycle profile keeps this share of a plain one.
constexpr double TARGET_RUN_DEBUG_WATCH8_PROFILE_SHARE = 0.8;

// ---- time --------------------------------------------------------------------------------

double CpuSeconds(clockid_t a_clock)
{
    timespec t{};
    clock_gettime(a_clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuSeconds() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

double Seconds(Clock::duration a_d) { return std::chrono::duration<double>(a_d).count(); }

// The 1-minute load average, or -1 when it cannot be read.
double LoadAverage()
{
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
        std::fclose(f);
    }
    return load;
}

// ---- output ------------------------------------------------------------------------------

void Figure(const char* a_name, double a_value)
{
    std::printf("%s %.6g\n", a_name, a_value);
    std::fflush(stdout);
}

void Figure(const std::string& a_name, double a_value) { Figure(a_name.c_str(), a_value); }

void Met(const char* a_name, bool a_met) { std::printf("%s %d\n", a_name, a_met ? 1 : 0); }

// ---- the chip under test ----------------------------------------------------------------

// Message boxes of the project load and of the simulation go to standard error.
class StderrNotifier final : public INotifier {
public:
    NotifyAnswer Show(const std::string& a_strText, const std::string& a_strCaption, NotifyIcon,
                      NotifyButtons a_buttons) override
    {
        std::fprintf(stderr, "[%s] %s\n", a_strCaption.c_str(), a_strText.c_str());
        return a_buttons == NotifyButtons::Ok ? NotifyAnswer::Ok : NotifyAnswer::No;
    }
};

struct ErrorCount {
    const Chip* chip = nullptr;
    std::atomic<int> count{0};
};

void PrintSimulationError(int32_t a_type, const void* a_exception, void* a_context)
{
    auto* errors = static_cast<ErrorCount*>(a_context);
    errors->count.fetch_add(1);
    const SimulationErrorNotice notice = DescribeSimulationError(a_type, a_exception, errors->chip->Cpu.PC);
    std::fprintf(stderr, "[%s] %s\n", notice.caption.c_str(), notice.text.c_str());
}

// The bench's own program: the busy case, and the stand-in when the demo cannot be used.
// The loop of the executor benchmark (indexed loads and stores, arithmetic, a subroutine
// with a push, a (zp) load, a read-modify-write and a bit branch); it never touches a
// register and never halts.
constexpr uint16_t OWN_PROGRAM = 0x8000;

void Poke(Chip& a_chip, uint16_t a_at, std::initializer_list<uint8_t> a_bytes)
{
    for (uint8_t b : a_bytes) a_chip.ChipMemory[a_at++] = b;
}

void PokeOwnProgram(Chip& a_chip)
{
    Poke(a_chip, 0x8000, {0xA2, 0xFF,         // LDX #0xFF
                          0x9A,               // TXS
                          0xA9, 0x00,         // 8003: LDA #0
                          0x85, 0x80,         // STA 0x80
                          0xA2, 0x00,         // LDX #0
                          0xBD, 0x00, 0x18,   // 8009: LDA 0x1800,X
                          0x18,               // CLC
                          0x65, 0x80,         // ADC 0x80
                          0x85, 0x80,         // STA 0x80
                          0x9D, 0x00, 0x19,   // STA 0x1900,X
                          0x20, 0x30, 0x80,   // JSR 0x8030
                          0xE8,               // INX
                          0xD0, 0xEF,         // BNE 0x8009
                          0x4C, 0x03, 0x80}); // JMP 0x8003
    Poke(a_chip, 0x8030, {0x48,               // PHA
                          0xB2, 0x82,         // LDA (0x82)
                          0x0A,               // ASL A
                          0xE6, 0x84,         // INC 0x84
                          0x0F, 0x84, 0x00,   // BBR0 0x84, +0
                          0x68,               // PLA
                          0x60});             // RTS
    a_chip.WriteByte(0x82, 0x10);
    a_chip.WriteByte(0x83, 0x18);
    a_chip.Cpu.PC = OWN_PROGRAM;
    a_chip.Cpu.I = true;
}

enum class Workload { Demo, Own };

// One freshly loaded machine.
class Bench {
public:
    // Loads the project (unless a_workload is Own and there is no project to load); false
    // when the demo was asked for and could not be loaded.
    bool Load(const std::string& a_project, Workload a_workload)
    {
        m_workload = a_workload;
        m_machine = std::make_unique<Machine>();
        m_errors.chip = &m_machine->GetChip();
        m_machine->GetChip().Errors = SimulationErrorSink{&PrintSimulationError, &m_errors};
        m_loader = std::make_unique<ProjectLoader>(*m_machine, m_messages, m_notifier, m_views);
        const bool loaded = !a_project.empty() && m_loader->LoadProject(a_project);
        if (a_workload == Workload::Demo) {
            if (!loaded) std::fprintf(stderr, "could not load the project %s\n", a_project.c_str());
            for (const MessageEntry& m : m_messages.Entries()) {
                if (m.level != 0) std::fprintf(stderr, "project message: %s\n", m.text.c_str());
            }
            return loaded;
        }
        // The own program: on the loaded chip when there is one, else on a chip just
        // powered on, with a crystal fitted as the demo has.
        Chip& chip = GetChip();
        if (!loaded) {
            chip.Per.ExternalOscillatorKind = EXOSC_XTAL;
            chip.PowerOnReset();
        }
        PokeOwnProgram(chip);
        return true;
    }

    Chip& GetChip() { return m_machine->GetChip(); }
    RunControl& GetRunControl() { return m_machine->GetRunControl(); }
    BreakPointList& GetBreakPoints() { return m_machine->GetBreakPoints(); }
    Workload GetWorkload() const { return m_workload; }
    int Errors() const { return m_errors.count.load(); }

    // The demo sets its clocks at reset: run it unpaced past that (and past the start-up
    // chime), so that the clock the bench sets afterwards stays.
    bool RunPastStartUp()
    {
        if (m_workload != Workload::Demo) return true;
        static constexpr uint32_t START_UP_CYCLES = 400000; // 0.2 s at the demo's 2 MHz
        const RunOptions options{StepMode::Debug, -1, false, &CyclesDone, &m_startUp};
        m_startUp.from = GetChip().Per.TotalCycles;
        m_startUp.cycles = START_UP_CYCLES;
        return GetRunControl().RunOnThisThread(options) == RunEnd::Predicate;
    }

    // Writes SYSTEM for the wanted FCpu; false when the chip did not take it.
    bool SetCpuClock(uint32_t a_fcpu)
    {
        Chip& chip = GetChip();
        const uint8_t system = chip.ChipMemory[REG_SYSTEM];
        uint8_t value = SYSTEM_CRYSTAL_CPU;
        if (a_fcpu != chip.Per.XtalHz) {
            uint8_t divider = 0;
            while (divider < 4 && (chip.Per.RcOscHz >> divider) != a_fcpu) ++divider;
            if (divider == 4) return false;
            value = uint8_t((system & SYSTEM_KEEP_CRYSTAL) | SYSTEM_RC_ON | (divider << 4));
        }
        if (!chip.WriteByte(REG_SYSTEM, value)) return false;
        m_system = chip.ChipMemory[REG_SYSTEM];
        return chip.Per.FCpu == a_fcpu;
    }

    // Whether the CPU clock is still the one SetCpuClock set.
    bool ClockKept(uint32_t a_fcpu) { return GetChip().Per.FCpu == a_fcpu && GetChip().ChipMemory[REG_SYSTEM] == m_system; }

private:
    struct CycleBudget {
        uint32_t from = 0;
        uint32_t cycles = 0;
    };
    static bool CyclesDone(const Chip& a_chip, void* a_context)
    {
        const auto* budget = static_cast<const CycleBudget*>(a_context);
        return a_chip.Per.TotalCycles - budget->from >= budget->cycles;
    }

    StderrNotifier m_notifier;
    NoProjectViews m_views;
    MessageList m_messages;
    ErrorCount m_errors;
    std::unique_ptr<Machine> m_machine;
    std::unique_ptr<ProjectLoader> m_loader;
    Workload m_workload = Workload::Demo;
    CycleBudget m_startUp;
    uint8_t m_system = 0;
};

const char* WorkloadName(Workload a_workload) { return a_workload == Workload::Demo ? "the demo" : "the bench's own loop"; }

// ---- unpaced throughput -------------------------------------------------------------------

// Asks a run on another thread to stop at a deadline, and again every 50 ms until told
// that the run has returned (a stop asked for before the run began would be forgotten).
class StopAtDeadline {
public:
    StopAtDeadline(RunControl& a_run, Clock::time_point a_deadline)
        : m_thread([this, &a_run, a_deadline] {
              std::unique_lock lock(m_mutex);
              Clock::time_point when = a_deadline;
              while (!m_done) {
                  if (m_wake.wait_until(lock, when, [this] { return m_done; })) break;
                  a_run.RequestStop();
                  when = Clock::now() + std::chrono::milliseconds(50);
              }
          })
    {
    }
    ~StopAtDeadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread; // last: it uses the members above
};

struct Throughput {
    bool ok = false;
    double cyclesPerSecond = 0;        // on the wall clock
    double cyclesPerCpuSecond = 0;     // on this thread's CPU time
    double bestCyclesPerCpuSecond = 0; // the best part, on CPU time: the least disturbed
};

// The measuring time goes in parts, each a run of its own, so that a part disturbed by
// other load on the machine shows as such.
constexpr int UNPACED_PARTS = 5;

Throughput MeasureUnpaced(Bench& a_bench, StepMode a_mode, double a_seconds)
{
    RunControl& run = a_bench.GetRunControl();
    const Chip& chip = a_bench.GetChip();
    const RunOptions options{a_mode, -1, false, nullptr, nullptr};
    const int errorsBefore = a_bench.Errors();
    const auto part = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(a_seconds / UNPACED_PARTS));

    Throughput t;
    t.ok = true;
    double cycles = 0, wall = 0, cpu = 0;
    for (int i = 0; i < UNPACED_PARTS && t.ok; ++i) {
        const uint32_t cyclesBefore = chip.Per.TotalCycles;
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        RunEnd end;
        {
            StopAtDeadline stopper(run, start + part);
            end = run.RunOnThisThread(options);
        }
        const double partCpu = ThreadCpuSeconds() - cpuStart;
        wall += Seconds(Clock::now() - start);
        cpu += partCpu;
        // uint32_t arithmetic: right across a wrap of the counter, as long as one part
        // stays under 2^32 cycles (over 8 minutes of simulated time at 8 MHz).
        const double partCycles = double(uint32_t(chip.Per.TotalCycles - cyclesBefore));
        cycles += partCycles;
        t.bestCyclesPerCpuSecond = std::max(t.bestCyclesPerCpuSecond, partCycles / partCpu);
        t.ok = end == RunEnd::Stopped && a_bench.Errors() == errorsBefore;
        if (!t.ok) std::fprintf(stderr, "the unpaced run ended early (end %d)\n", int(end));
    }
    t.cyclesPerSecond = cycles / wall;
    t.cyclesPerCpuSecond = cycles / cpu;
    return t;
}

// The share of simulated cycles the demo spends in HALT at the current clock, over a
// short unpaced debug run (a stop predicate that watches every step).
double HaltShare(Bench& a_bench, uint32_t a_cycles)
{
    struct Watch {
        uint32_t from = 0, last = 0, budget = 0;
        bool halted = false;
        uint64_t haltCycles = 0, allCycles = 0;
    } watch;
    Chip& chip = a_bench.GetChip();
    watch.from = watch.last = chip.Per.TotalCycles;
    watch.budget = a_cycles;
    watch.halted = chip.Per.Halted;
    const StopPredicate predicate = [](const Chip& a_chip, void* a_context) {
        auto* w = static_cast<Watch*>(a_context);
        const uint32_t now = a_chip.Per.TotalCycles;
        const uint32_t step = now - w->last;
        if (w->halted) w->haltCycles += step;
        w->allCycles += step;
        w->last = now;
        w->halted = a_chip.Per.Halted; // what the next step starts from
        return now - w->from >= w->budget;
    };
    a_bench.GetRunControl().RunOnThisThread(RunOptions{StepMode::Debug, -1, false, predicate, &watch});
    return watch.allCycles != 0 ? double(watch.haltCycles) / double(watch.allCycles) : 0.0;
}

struct Unpaced {
    bool ok = false;
    Throughput debug, free;
    double haltShare = -1; // the demo only
};

// Both step forms, each on a chip of its own, loaded afresh and set to 8 MHz.
Unpaced MeasureUnpacedForms(const std::string& a_project, Workload a_workload, double a_seconds)
{
    Unpaced u;
    u.ok = true;
    for (StepMode mode : {StepMode::Debug, StepMode::Free}) {
        Bench bench;
        if (!bench.Load(a_project, a_workload) || !bench.RunPastStartUp() || !bench.SetCpuClock(8000000)) {
            std::fprintf(stderr, "could not prepare the unpaced run on %s\n", WorkloadName(a_workload));
            u.ok = false;
            return u;
        }
        if (mode == StepMode::Debug) {
            if (a_workload == Workload::Demo) u.haltShare = HaltShare(bench, 8000000);
            u.debug = MeasureUnpaced(bench, mode, a_seconds);
        } else {
            u.free = MeasureUnpaced(bench, mode, a_seconds);
        }
    }
    u.ok = u.debug.ok && u.free.ok;
    return u;
}

void PrintUnpaced(const std::string& a_prefix, const Unpaced& a_u)
{
    Figure(a_prefix + "debug_cycles_per_sec", a_u.debug.cyclesPerSecond);
    Figure(a_prefix + "debug_x_realtime_8mhz", a_u.debug.cyclesPerSecond / FASTEST_FCPU);
    Figure(a_prefix + "debug_cycles_per_sec_cpu", a_u.debug.cyclesPerCpuSecond);
    Figure(a_prefix + "debug_x_realtime_8mhz_cpu", a_u.debug.cyclesPerCpuSecond / FASTEST_FCPU);
    Figure(a_prefix + "debug_x_realtime_8mhz_cpu_best", a_u.debug.bestCyclesPerCpuSecond / FASTEST_FCPU);
    Figure(a_prefix + "free_cycles_per_sec", a_u.free.cyclesPerSecond);
    Figure(a_prefix + "free_x_realtime_8mhz", a_u.free.cyclesPerSecond / FASTEST_FCPU);
    Figure(a_prefix + "free_cycles_per_sec_cpu", a_u.free.cyclesPerCpuSecond);
    Figure(a_prefix + "free_x_realtime_8mhz_cpu", a_u.free.cyclesPerCpuSecond / FASTEST_FCPU);
    Figure(a_prefix + "free_x_realtime_8mhz_cpu_best", a_u.free.bestCyclesPerCpuSecond / FASTEST_FCPU);
}

// ---- the run loop against the bare executors --------------------------------------------

// The bare executors on the bench's own loop.
template <bool Fast>
uint64_t ExecuteBare(Chip& a_chip, uint64_t a_cycles)
{
    uint64_t cycles = 0;
    while (cycles < a_cycles) cycles += BareStep<Fast>(a_chip);
    return cycles;
}

struct StreamFigures {
    bool ok = false;
    double execFast = 0, execDebug = 0, runFree = 0, runDebug = 0; // cycles per CPU second
    double runDebugWatch8 = 0; // the debug run with EIGHT_WATCHPOINTS set
    double runDebugProfile = 0; // the debug run counting a cycle profile
    double runDebugWatch8Profile = 0; // both
};

// Eight watchpoints that never stop the bench's own loop: seven on bytes it never touches
// (RAM, a nibble view, registers, the bank window), so that only the executor's look-up
// of every access is paid; one on the bytes its store writes on every pass, with a
// condition that never holds, so that the slow way is taken there too.
const char* const EIGHT_WATCHPOINTS[] = {
    "1A00H:w", "1A10H:r", "1B00H:1B0FH:rw", "0A80H:w", "IER:w", "TMR0L:r", "4000H@3:r", "1900H:19FFH:w:value == 100H",
};

void SetEightWatchpoints(BreakPointList& a_list)
{
    std::vector<Watchpoint> list;
    for (const char* text : EIGHT_WATCHPOINTS) {
        Watchpoint w;
        std::string error;
        if (!ParseWatchpoint(text, nullptr, w, error)) std::fprintf(stderr, "watchpoint %s: %s\n", text, error.c_str());
        list.push_back(std::move(w));
    }
    a_list.SetWatchpoints(std::move(list));
}

// The same instruction stream (the bench's own loop, which never halts, at 8 MHz with the
// demo's peripherals running) through the bare fast and debug executors and through
// RunControl (unpaced, stopped from another thread) in the free and the debug form, and
// the debug form again with eight watchpoints, with the cycle profile, and with both,
// interleaved in rounds so that a disturbance of the machine falls on all of them alike.
StreamFigures MeasureStream(const std::string& a_project, double a_seconds)
{
    StreamFigures f;
    Bench bench;
    if (!bench.Load(a_project, Workload::Own) || !bench.SetCpuClock(8000000)) {
        std::fprintf(stderr, "could not prepare the instruction stream\n");
        return f;
    }
    Chip& chip = bench.GetChip();
    RunControl& run = bench.GetRunControl();
    constexpr int ROUNDS = 5;
    constexpr int KINDS = 7;
    CycleProfile profile;
    const double part = a_seconds / ROUNDS / KINDS;
    double cycles[KINDS] = {}, cpu[KINDS] = {};
    f.ok = true;
    for (int round = 0; round < ROUNDS && f.ok; ++round) {
        for (int kind = 0; kind < KINDS; ++kind) {
            const double start = ThreadCpuSeconds();
            uint64_t spent = 0;
            if (kind < 2) {
                while (ThreadCpuSeconds() - start < part) {
                    spent += kind == 0 ? ExecuteBare<true>(chip, 1000000) : ExecuteBare<false>(chip, 1000000);
                }
            } else {
                const uint32_t before = chip.Per.TotalCycles;
                const StepMode mode = kind == 2 ? StepMode::Free : StepMode::Debug;
                const bool watch8 = kind == 4 || kind == 6;
                const bool profiled = kind >= 5;
                if (watch8) SetEightWatchpoints(bench.GetBreakPoints());
                run.SetProfile(profiled ? &profile : nullptr);
                RunEnd end;
                {
                    StopAtDeadline stopper(run, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                                   std::chrono::duration<double>(part)));
                    end = run.RunOnThisThread(RunOptions{mode, -1, false, nullptr, nullptr});
                }
                spent = uint32_t(chip.Per.TotalCycles - before);
                f.ok = end == RunEnd::Stopped && bench.Errors() == 0;
                if (watch8) bench.GetBreakPoints().SetWatchpoints({});
                run.SetProfile(nullptr);
            }
            cpu[kind] += ThreadCpuSeconds() - start;
            cycles[kind] += double(spent);
        }
    }
    f.execFast = cycles[0] / cpu[0];
    f.execDebug = cycles[1] / cpu[1];
    f.runFree = cycles[2] / cpu[2];
    f.runDebug = cycles[3] / cpu[3];
    f.runDebugWatch8 = cycles[4] / cpu[4];
    f.runDebugProfile = cycles[5] / cpu[5];
    f.runDebugWatch8Profile = cycles[6] / cpu[6];
    if (!f.ok) std::fprintf(stderr, "the instruction stream's run ended early\n");
    return f;
}

// ---- paced runs ---------------------------------------------------------------------------

struct Sample {
    Clock::time_point wall;
    double cpu = 0;        // the process's CPU time
    double samplerCpu = 0; // of that, what the sampling thread (this one) spent
    uint32_t cycles = 0;
};

// TotalCycles as the front end reads it while a run goes on: without a lock.
uint32_t PeekCycles(const Chip& a_chip)
{
    return __atomic_load_n(&a_chip.Per.TotalCycles, __ATOMIC_RELAXED);
}

// A sample at a tick of the pacing timer: after a_notBefore, wait until the count starts
// to move (the tick has released the next slice) and note the time; then wait until it
// stops (the slice is done) and note the count. Two such samples are a whole number of
// slices and of timer periods apart, whatever the phase of the timer. When the run never
// waits (a host too slow for real time) the count never stops, and the sample is simply
// the time and count of its last look.
Sample SampleAtTick(const Chip& a_chip, Clock::time_point a_notBefore)
{
    using namespace std::chrono;
    constexpr auto poll = microseconds(100);
    constexpr auto patience = milliseconds(50); // five periods
    std::this_thread::sleep_until(a_notBefore);

    Sample s;
    const uint32_t before = PeekCycles(a_chip);
    const Clock::time_point waitStart = Clock::now();
    do {
        std::this_thread::sleep_for(poll);
        s.wall = Clock::now();
        s.cycles = PeekCycles(a_chip);
    } while (s.cycles == before && s.wall - waitStart < patience);
    s.cpu = ProcessCpuSeconds();
    s.samplerCpu = ThreadCpuSeconds();

    const Clock::time_point sliceStart = s.wall;
    for (;;) {
        std::this_thread::sleep_for(poll);
        const uint32_t now = PeekCycles(a_chip);
        if (now == s.cycles) break;
        s.cycles = now;
        if (Clock::now() - sliceStart > patience) {
            s.wall = Clock::now();
            s.cpu = ProcessCpuSeconds();
            s.samplerCpu = ThreadCpuSeconds();
            s.cycles = PeekCycles(a_chip);
            break;
        }
    }
    return s;
}

// Watches the pacing timer of a paced run: the bench hands the run control a timer factory
// that makes the usual timer but has each tick pass through here first. A tick that
// finds the cycle count where the previous tick left it means that the run thread did
// not get to run one slice in a whole period (a stall); a period without a tick means
// that the timer thread itself woke too late. Either loses 10 ms of simulated time,
// which a paced run never makes up.
struct TickWatch {
    PeriodicTimer::Callback forward = nullptr;
    void* forwardContext = nullptr;
    const Chip* chip = nullptr;
    Clock::time_point first, last;
    uint32_t ticks = 0;
    uint32_t stalls = 0;
    uint32_t lastCycles = 0;

    // Periods between the first and the last tick that had no tick.
    uint32_t MissedTicks() const
    {
        if (ticks < 2) return 0;
        const double periods = Seconds(last - first) / std::chrono::duration<double>(RunControl::PACING_PERIOD).count();
        const long missed = std::lround(periods) - long(ticks - 1);
        return missed > 0 ? uint32_t(missed) : 0;
    }
};

// The one watch the factory below serves; set around a paced run.
TickWatch* g_tickWatch = nullptr;

void WatchedTick(void* a_context)
{
    auto* w = static_cast<TickWatch*>(a_context);
    const Clock::time_point now = Clock::now();
    const uint32_t cycles = PeekCycles(*w->chip);
    if (w->ticks == 0) {
        w->first = now;
    } else if (cycles == w->lastCycles) {
        ++w->stalls;
    }
    w->last = now;
    w->lastCycles = cycles;
    ++w->ticks;
    w->forward(w->forwardContext);
}

std::unique_ptr<PeriodicTimer> WatchedTimer(std::chrono::nanoseconds a_period, PeriodicTimer::Callback a_callback,
                                            void* a_context)
{
    TickWatch* w = g_tickWatch;
    if (w == nullptr) return PeriodicTimer::Create(a_period, a_callback, a_context);
    w->forward = a_callback;
    w->forwardContext = a_context;
    w->lastCycles = PeekCycles(*w->chip);
    return PeriodicTimer::Create(a_period, &WatchedTick, w);
}

struct Paced {
    bool ok = false;
    Workload workload = Workload::Demo;
    double ratio = 0;        // simulated seconds per wall second, mid-run
    double cpuShare = 0;     // process CPU seconds per wall second, mid-run
    double wholeRatio = 0;   // the same over the whole run, start and stop included
    double wholeCpuShare = 0;
    uint32_t missedTicks = 0; // periods the timer thread gave no tick
    uint32_t stalls = 0;      // periods in which the run thread ran no slice
};

Paced MeasurePacedOn(Bench& a_bench, uint32_t a_fcpu, double a_seconds)
{
    Paced p;
    p.workload = a_bench.GetWorkload();
    if (!a_bench.RunPastStartUp() || !a_bench.SetCpuClock(a_fcpu)) {
        std::fprintf(stderr, "could not set FCpu %u Hz on %s\n", unsigned(a_fcpu), WorkloadName(p.workload));
        return p;
    }
    RunControl& run = a_bench.GetRunControl();
    const Chip& chip = a_bench.GetChip();
    const uint32_t cyclesBefore = chip.Per.TotalCycles;
    const int errorsBefore = a_bench.Errors();
    TickWatch watch;
    watch.chip = &chip;
    g_tickWatch = &watch;
    run.SetTimerFactory(&WatchedTimer);
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    if (!run.Start(RunOptions{StepMode::Debug, -1, true, nullptr, nullptr})) {
        std::fprintf(stderr, "could not start the paced run\n");
        run.SetTimerFactory(nullptr);
        g_tickWatch = nullptr;
        return p;
    }
    // Samples every quarter second from a tenth of the run on (at least 0.1 s in: the
    // first slice runs before the first tick) to its end. The ratio is the slope of the
    // simulated time over the wall-clock time, fitted to all of them, so that the delay
    // with which this thread sees a tick on a loaded machine averages out.
    using std::chrono::milliseconds;
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(a_seconds));
    const Clock::duration from = std::max(length / 10, Clock::duration(milliseconds(100)));
    std::vector<Sample> samples;
    for (Clock::duration at = from; at < length; at += milliseconds(250)) samples.push_back(SampleAtTick(chip, start + at));
    samples.push_back(SampleAtTick(chip, start + length));
    run.StopRun();
    const Clock::time_point stop = Clock::now();
    const double cpuAfter = ProcessCpuSeconds();
    // The run thread has been joined, and with it the timer thread.
    run.SetTimerFactory(nullptr);
    g_tickWatch = nullptr;
    p.missedTicks = watch.MissedTicks();
    p.stalls = watch.stalls;

    const double fcpu = double(a_fcpu);
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& x : samples) {
        const double wall = Seconds(x.wall - first.wall);
        const double simulated = double(uint32_t(x.cycles - first.cycles)) / fcpu;
        sx += wall;
        sy += simulated;
        sxx += wall * wall;
        sxy += wall * simulated;
    }
    const double n = double(samples.size());
    const double wall = Seconds(last.wall - first.wall);
    p.ratio = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    p.cpuShare = ((last.cpu - first.cpu) - (last.samplerCpu - first.samplerCpu)) / wall;
    const double wholeWall = Seconds(stop - start);
    p.wholeRatio = double(uint32_t(chip.Per.TotalCycles - cyclesBefore)) / fcpu / wholeWall;
    p.wholeCpuShare = (cpuAfter - cpuBefore) / wholeWall;
    p.ok = run.LastRunEnd() == RunEnd::Stopped && a_bench.Errors() == errorsBefore && a_bench.ClockKept(a_fcpu);
    if (!a_bench.ClockKept(a_fcpu)) {
        std::fprintf(stderr, "%s changed the CPU clock during the paced run at %u Hz\n", WorkloadName(p.workload),
                     unsigned(a_fcpu));
    }
    return p;
}

Paced MeasurePaced(const std::string& a_project, Workload a_workload, uint32_t a_fcpu, double a_seconds)
{
    {
        Bench bench;
        if (bench.Load(a_project, a_workload)) {
            const Paced p = MeasurePacedOn(bench, a_fcpu, a_seconds);
            if (p.ok || a_workload == Workload::Own) return p;
        }
    }
    std::fprintf(stderr, "paced run at %u Hz: measuring the bench's own loop instead of the demo\n", unsigned(a_fcpu));
    Bench own;
    own.Load(a_project, Workload::Own);
    return MeasurePacedOn(own, a_fcpu, a_seconds);
}

// ---- the program --------------------------------------------------------------------------

void Usage(FILE* a_out)
{
    std::fprintf(a_out,
                 "usage: tevrin-bench [--quick] [--seconds S] [--own-program] [project.prj]\n"
                 "\n"
                 "Measures the simulation on the demo firmware (default project:\n"
                 "  %s)\n"
                 "and prints one \"name value\" line per figure:\n"
                 "  debug_cycles_per_sec, free_cycles_per_sec      unpaced, simulated cycles per wall second\n"
                 "  debug_x_realtime_8mhz, free_x_realtime_8mhz    the same as a multiple of an 8 MHz chip\n"
                 "  ..._cpu                                        the same on this thread's CPU time\n"
                 "  ..._cpu_best                                   the best of five parts, on CPU time\n"
                 "  demo_halt_cycle_share_8mhz                     share of the demo's cycles spent in HALT\n"
                 "  own_...                                        the unpaced figures on the bench's own loop,\n"
                 "                                                 which never halts (the busy worst case)\n"
                 "  exec_fast_..., exec_debug_cycles_per_sec_cpu   the bare executors on that loop\n"
                 "  run_free_..., run_debug_cycles_per_sec_cpu     the same loop through the run control\n"
                 "  run_free_share_of_exec, run_debug_share_of_exec the run control's share of its executor\n"
                 "  run_free_over_run_debug                        the free run over the debug run\n"
                 "  run_debug_watch8_...                           the debug run with eight watchpoints\n"
                 "                                                 (seven never touched, one taken on\n"
                 "                                                 every pass with a false condition)\n"
                 "  run_debug_profile_...                          the debug run counting the cycle profile\n"
                 "  run_debug_watch8_profile_...                   with the eight watchpoints and the profile\n"
                 "  paced_ratio_8mhz, _1mhz, _32768                simulated / wall-clock time of a paced run\n"
                 "  paced_cpu_share_8mhz, _1mhz, _32768            process CPU seconds per wall second\n"
                 "  paced_..._whole_run_...                        the same from start to stop of the run\n"
                 "  paced_timer_ticks_missed_...                   10 ms periods in which the timer gave no tick\n"
                 "  paced_run_stalls_...                           periods in which the run thread ran no slice\n"
                 "  paced_own_program_...                          1 when that case ran the bench's own loop\n"
                 "  host_load_1min_start, _end, host_cores         the machine's load around the measurements\n"
                 "  target_..._met                                 1 when a target is met (never fails the run)\n"
                 "\n"
                 "  --quick        1.5 s per unpaced and 2 s per paced case (under 30 s in all)\n"
                 "  --seconds S    S seconds per case (default 5)\n"
                 "  --own-program  measure a small loop of the bench's own instead of the demo\n"
                 "  --help         this text\n",
                 TEVRIN_DEMO_PROJECT);
}

} // namespace

int main(int argc, char** argv)
{
    double unpacedSeconds = 5.0, pacedSeconds = 5.0;
    Workload workload = Workload::Demo;
    std::string project = TEVRIN_DEMO_PROJECT;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            Usage(stdout);
            return 0;
        } else if (std::strcmp(arg, "--quick") == 0) {
            unpacedSeconds = 1.5;
            pacedSeconds = 2.0;
        } else if (std::strcmp(arg, "--seconds") == 0 && i + 1 < argc) {
            unpacedSeconds = pacedSeconds = std::atof(argv[++i]);
            if (!(unpacedSeconds > 0.2)) {
                std::fprintf(stderr, "--seconds wants a number above 0.2\n");
                return 2;
            }
        } else if (std::strcmp(arg, "--own-program") == 0) {
            workload = Workload::Own;
        } else if (arg[0] == '-') {
            std::fprintf(stderr, "unknown option %s\n", arg);
            Usage(stderr);
            return 2;
        } else {
            project = arg;
        }
    }
    // Loading a project makes its folder the current one: keep the path valid for the
    // loads that follow.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(project, ec);
    if (!ec) project = absolute.string();
    if (workload == Workload::Demo && !std::filesystem::exists(project)) {
        std::fprintf(stderr, "no project at %s (build the demo target, or pass --own-program)\n", project.c_str());
        return 1;
    }

    std::fprintf(stderr, "tevrin-bench: %s; %.1f s per unpaced, %.1f s per paced case\n",
                 workload == Workload::Demo ? project.c_str() : "own loop", unpacedSeconds, pacedSeconds);
    Figure("host_load_1min_start", LoadAverage());
    Figure("host_cores", double(std::thread::hardware_concurrency()));

    bool ok = true;

    // Unpaced, at 8 MHz, on the chosen workload; and on the bench's own loop, which never
    // halts: the worst case for a firmware that keeps the CPU busy.
    const Unpaced chosen = MeasureUnpacedForms(project, workload, unpacedSeconds);
    ok = ok && chosen.ok;
    PrintUnpaced("", chosen);
    if (chosen.haltShare >= 0) Figure("demo_halt_cycle_share_8mhz", chosen.haltShare);
    Unpaced own = chosen;
    if (workload == Workload::Demo) {
        own = MeasureUnpacedForms(project, Workload::Own, unpacedSeconds);
        ok = ok && own.ok;
        PrintUnpaced("own_", own);
    }
    // The targets are judged on the loop that never halts.
    const Throughput& debug = own.debug;
    const Throughput& free = own.free;

    // The run loop's own cost, on a stream that never halts.
    const StreamFigures stream = MeasureStream(project, unpacedSeconds);
    ok = ok && stream.ok;
    Figure("exec_fast_cycles_per_sec_cpu", stream.execFast);
    Figure("exec_debug_cycles_per_sec_cpu", stream.execDebug);
    Figure("run_free_cycles_per_sec_cpu", stream.runFree);
    Figure("run_debug_cycles_per_sec_cpu", stream.runDebug);
    Figure("run_free_share_of_exec", stream.runFree / stream.execFast);
    Figure("run_debug_share_of_exec", stream.runDebug / stream.execDebug);
    Figure("run_free_over_run_debug", stream.runFree / stream.runDebug);
    Figure("run_debug_watch8_cycles_per_sec_cpu", stream.runDebugWatch8);
    Figure("run_debug_watch8_share_of_run_debug", stream.runDebugWatch8 / stream.runDebug);
    Figure("run_debug_profile_cycles_per_sec_cpu", stream.runDebugProfile);
    Figure("run_debug_profile_share_of_run_debug", stream.runDebugProfile / stream.runDebug);
    Figure("run_debug_watch8_profile_cycles_per_sec_cpu", stream.runDebugWatch8Profile);
    Figure("run_debug_watch8_profile_share_of_run_debug", stream.runDebugWatch8Profile / stream.runDebug);

    // Paced, debug step.
    struct Case {
        uint32_t fcpu;
        const char* suffix;
    };
    static constexpr Case cases[] = {{8000000, "8mhz"}, {1000000, "1mhz"}, {32768, "32768"}};
    Paced paced[3];
    for (size_t i = 0; i < 3; ++i) {
        paced[i] = MeasurePaced(project, workload, cases[i].fcpu, pacedSeconds);
        ok = ok && paced[i].ok;
        const std::string s = cases[i].suffix;
        Figure("paced_ratio_" + s, paced[i].ratio);
        Figure("paced_cpu_share_" + s, paced[i].cpuShare);
        Figure("paced_ratio_whole_run_" + s, paced[i].wholeRatio);
        Figure("paced_cpu_share_whole_run_" + s, paced[i].wholeCpuShare);
        Figure("paced_timer_ticks_missed_" + s, paced[i].missedTicks);
        Figure("paced_run_stalls_" + s, paced[i].stalls);
        Figure("paced_own_program_" + s, paced[i].workload == Workload::Own ? 1 : 0);
    }
    Figure("host_load_1min_end", LoadAverage());

    // The targets: reported, not enforced.
    Met("target_debug_x_realtime_8mhz_met", debug.cyclesPerSecond / FASTEST_FCPU >= TARGET_DEBUG_X);
    Met("target_debug_x_realtime_8mhz_cpu_met", debug.cyclesPerCpuSecond / FASTEST_FCPU >= TARGET_DEBUG_X);
    Met("target_free_x_realtime_8mhz_met", free.cyclesPerSecond / FASTEST_FCPU >= TARGET_FREE_X);
    Met("target_free_x_realtime_8mhz_cpu_met", free.cyclesPerCpuSecond / FASTEST_FCPU >= TARGET_FREE_X);
    bool ratios = true;
    for (const Paced& p : paced) ratios = ratios && std::abs(p.ratio - 1.0) <= TARGET_PACED_TOLERANCE;
    Met("target_paced_ratio_met", ratios);
    Met("target_paced_cpu_share_1mhz_met", paced[1].cpuShare < TARGET_PACED_CPU_1MHZ);
    Met("target_run_free_share_of_exec_met", stream.runFree / stream.execFast >= TARGET_RUN_FREE_SHARE_OF_EXEC);
    Met("target_run_debug_share_of_exec_met", stream.runDebug / stream.execDebug >= TARGET_RUN_DEBUG_SHARE_OF_EXEC);
    Met("target_run_free_over_run_debug_met", stream.runFree / stream.runDebug >= TARGET_RUN_FREE_OVER_DEBUG);
    Met("target_run_debug_watch8_share_met", stream.runDebugWatch8 / stream.runDebug >= TARGET_RUN_DEBUG_WATCH8_SHARE);
    Met("target_run_debug_watch8_profile_share_met",
        stream.runDebugWatch8Profile / stream.runDebug >= TARGET_RUN_DEBUG_WATCH8_PROFILE_SHARE);
    std::fflush(stdout);

    if (!ok) std::fprintf(stderr, "some measurements could not be made as intended (see above)\n");
    return ok ? 0 : 1;
}
