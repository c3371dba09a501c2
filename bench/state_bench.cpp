// state-bench: what saving and restoring the whole machine costs on the demo firmware
// booted for a while — the snapshot in memory, the state file's bytes, and the way back.
// The devices are the null ones: their states come on top (the display controller's
// banks by the pages the firmware filled).
//
//   state-bench [--runs N] [project.prj]
//
// Prints one "name value" line per figure: times in milliseconds (the median of N runs),
// sizes in bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchProject.h"
#include "cpu/Machine.h"
#include "state/MachineState.h"
#include "state/StateFile.h"

namespace {

using Clock = std::chrono::steady_clock;

bool CyclesDone(const Chip& a_chip, void* a_context)
{
    return a_chip.Per.TotalCycles >= *static_cast<const uint32_t*>(a_context);
}

// The median time of a_runs calls of a_work, in milliseconds.
template <typename Work>
double MedianMs(int a_runs, Work a_work)
{
    std::vector<double> times;
    for (int i = 0; i < a_runs; ++i) {
        const Clock::time_point start = Clock::now();
        a_work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::string project = TEVRIN_DEMO_PROJECT;
    int runs = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else project = arg;
    }

    Machine machine;
    if (!LoadBenchProject(machine, project)) {
        std::fprintf(stderr, "could not load the project %s\n", project.c_str());
        return 2;
    }
    // One simulated second of the demo at its 2 MHz: booted, the display and keys set up.
    uint32_t until = 2000000;
    const RunOptions options{StepMode::Debug, -1, false, &CyclesDone, &until};
    machine.GetRunControl().RunOnThisThread(options);
    Chip& chip = machine.GetChip();

    MachineSnapshot snapshot;
    std::string file;
    MachineSnapshot decoded;
    std::string error;
    const double capture = MedianMs(runs, [&] { snapshot = CaptureMachine(chip, nullptr); });
    const double encode = MedianMs(runs, [&] { file = EncodeStateFile(snapshot); });
    const double decode = MedianMs(runs, [&] { DecodeStateFile(file, "bench", decoded, error); });
    const double restore = MedianMs(runs, [&] { RestoreMachine(decoded, chip, nullptr); });

    std::printf("state_capture_ms %.4g\n", capture);
    std::printf("state_encode_ms %.4g\n", encode);
    std::printf("state_decode_ms %.4g\n", decode);
    std::printf("state_restore_ms %.4g\n", restore);
    std::printf("state_snapshot_bytes %zu\n",
                snapshot.chip.size() + snapshot.memory.size() + snapshot.image.size());
    std::printf("state_file_bytes %zu\n", file.size());
    return error.empty() ? 0 : 1;
}
