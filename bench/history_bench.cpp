// history-bench: what the history of a debug session costs and how fast it answers.
//
//   history-bench [--quick] [project.prj]
//
// - recording: debug runs of the bench's own loop (no HALT, every instruction a step),
//   unpaced, with and without the history recording, in turns within one process; the
//   recording's share of the speed.
// - Step Back: the demo run for 100 M cycles with the default depth, then Step Back at
//   random positions of that history (median and slowest, in milliseconds).
// - Reverse Run: back to a stop 50 M cycles before the end (the extra stop, which costs
//   what a break point does), in milliseconds; then the same with a watchpoint armed.
// - memory: the history's bytes per simulated second, at the demo's clock and as it would
//   be at 8 MHz (per 8 M cycles).
// The devices are the null ones. Prints one "name value" line per figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "cpu/Machine.h"
#include "history/History.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration a_d) { return std::chrono::duration<double, std::milli>(a_d).count(); }

// The bench's own loop: sums RAM into RAM, calls a subroutine, never halts.
void PokeOwnLoop(Chip& a_chip)
{
    const uint8_t loop[] = {0xA2, 0xFF, 0x9A, 0xA9, 0x00, 0x85, 0x80, 0xA2, 0x00, 0xBD, 0x00, 0x18, 0x18, 0x65,
                            0x80, 0x85, 0x80, 0x9D, 0x00, 0x19, 0x20, 0x30, 0x80, 0xE8, 0xD0, 0xEF, 0x4C, 0x03, 0x80};
    const uint8_t sub[] = {0x48, 0xB2, 0x82, 0x0A, 0xE6, 0x84, 0x0F, 0x84, 0x00, 0x68, 0x60};
    std::copy(std::begin(loop), std::end(loop), a_chip.ChipMemory + 0x8000);
    std::copy(std::begin(sub), std::end(sub), a_chip.ChipMemory + 0x8030);
    a_chip.WriteByte(0x82, 0x10);
    a_chip.WriteByte(0x83, 0x18);
    a_chip.Cpu.PC = 0x8000;
    a_chip.Cpu.I = true;
}

// One unpaced debug run of a_cycles; its wall time in milliseconds.
double TimedRun(Machine& a_machine, History* a_pHistory, uint64_t a_cycles)
{
    RunOptions run;
    run.paced = false;
    run.cycleLimit = a_cycles;
    a_machine.GetRunControl().SetSliceEndedCallback(a_pHistory != nullptr ? &History::SliceEnded : nullptr,
                                                    a_pHistory);
    const Clock::time_point start = Clock::now();
    if (a_pHistory != nullptr) a_pHistory->BeforeRun();
    a_machine.GetRunControl().RunOnThisThread(run);
    if (a_pHistory != nullptr) a_pHistory->AfterRun();
    return Ms(Clock::now() - start);
}

double Median(std::vector<double> a_values)
{
    std::sort(a_values.begin(), a_values.end());
    return a_values[a_values.size() / 2];
}

struct AtCycles {
    uint32_t total;
    static bool Stop(const Chip& a_chip, void* a_context)
    {
        return a_chip.Per.TotalCycles == static_cast<AtCycles*>(a_context)->total;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string project = TEVRIN_DEMO_PROJECT;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") quick = true;
        else project = arg;
    }

    // ---- recording, side by side ----
    {
        Machine machine;
        if (!LoadBenchProject(machine, project)) {
            std::fprintf(stderr, "could not load the project %s\n", project.c_str());
            return 2;
        }
        PokeOwnLoop(machine.GetChip());
        History history(machine, nullptr);
        history.Restart();
        const uint64_t chunk = quick ? 20'000'000 : 80'000'000;
        std::vector<double> plain, recorded;
        for (int round = 0; round < (quick ? 3 : 7); ++round) {
            plain.push_back(TimedRun(machine, nullptr, chunk));
            history.Clear();
            recorded.push_back(TimedRun(machine, &history, chunk));
        }
        const double p = Median(plain), r = Median(recorded);
        std::printf("history_run_mcycles_per_s %.4g\n", chunk / p / 1000.0);
        std::printf("history_recording_mcycles_per_s %.4g\n", chunk / r / 1000.0);
        std::printf("history_recording_cost_percent %.3g\n", (r - p) / p * 100.0);
    }

    // ---- Step Back, Reverse Run and memory on the demo ----
    Machine machine;
    if (!LoadBenchProject(machine, project)) return 2;
    History history(machine, nullptr);
    history.Restart();
    const uint64_t depth = history.Limits().maxCycles;
    const Clock::time_point recordStart = Clock::now();
    TimedRun(machine, &history, depth);
    const double recordMs = Ms(Clock::now() - recordStart);
    const uint64_t end = history.Position();
    const uint32_t fcpu = machine.GetChip().Per.FCpu;
    std::printf("history_demo_record_ms %.4g\n", recordMs);
    std::printf("history_snapshots %zu\n", history.SnapshotCount());
    std::printf("history_bytes %zu\n", history.Bytes());
    std::printf("history_cycles_back %llu\n", static_cast<unsigned long long>(end - history.Earliest()));
    const double seconds = double(end - history.Earliest()) / fcpu;
    std::printf("history_bytes_per_simulated_second %.4g\n", history.Bytes() / seconds);
    std::printf("history_bytes_per_8m_cycles %.4g\n", history.Bytes() / (double(end - history.Earliest()) / 8e6));

    std::mt19937_64 random(11);
    std::vector<double> stepBack;
    for (int i = 0; i < (quick ? 8 : 40); ++i) {
        const uint64_t at = history.Earliest() + 1 + random() % (end - history.Earliest() - 1);
        history.GoTo(at);
        const Clock::time_point start = Clock::now();
        if (!history.StepBack()) std::fprintf(stderr, "Step Back failed at %llu\n", static_cast<unsigned long long>(at));
        stepBack.push_back(Ms(Clock::now() - start));
    }
    std::printf("history_step_back_median_ms %.4g\n", Median(stepBack));
    std::printf("history_step_back_max_ms %.4g\n", *std::max_element(stepBack.begin(), stepBack.end()));

    // A stop 50 M cycles before the end: the instruction boundary there, by its cycle count.
    history.GoTo(end - 50'000'000);
    AtCycles stop{machine.GetChip().Per.TotalCycles};
    const uint64_t target = history.Position();
    history.GoTo(end);
    const Clock::time_point start = Clock::now();
    const ReverseStop why = history.ReverseContinue(machine.GetBreakPoints(), &AtCycles::Stop, &stop);
    const double reverseMs = Ms(Clock::now() - start);
    std::printf("history_reverse_run_50m_ms %.4g\n", reverseMs);
    bool ok = why == ReverseStop::Condition && history.Position() == target;
    // The same with a watchpoint armed on the way (on a ROM byte the firmware never writes).
    Watchpoint rom;
    rom.first = rom.last = 0xFFF0;
    rom.kind = WATCH_WRITE;
    machine.GetBreakPoints().AddWatchpoint(rom);
    history.GoTo(end);
    const Clock::time_point watchStart = Clock::now();
    const ReverseStop watchWhy = history.ReverseContinue(machine.GetBreakPoints(), &AtCycles::Stop, &stop);
    std::printf("history_reverse_run_50m_watchpoint_ms %.4g\n", Ms(Clock::now() - watchStart));
    ok = ok && watchWhy == ReverseStop::Condition && history.Position() == target;
    if (!ok) std::fprintf(stderr, "Reverse Run did not stop where expected\n");
    return ok ? 0 : 1;
}
