// Runs on the run thread (paced by the real 10 ms timer unless said otherwise) and on the
// caller's thread. Every wait is for an event, with a generous limit; nothing here depends
// on how fast the host is.
#include "cpu/RunControl.h"

#include <gtest/gtest.h>

#include <chrono>

#include "RunControlFixture.h"

using namespace std::chrono_literals;

namespace {

constexpr uint8_t NOP = 0xEA, JMP = 0x4C, JSR = 0x20, RTS = 0x60;

std::unique_ptr<PeriodicTimer> NoTimer(std::chrono::nanoseconds, PeriodicTimer::Callback, void*)
{
    return nullptr;
}

// A timer that never ticks while a test lasts: the run thread waits after its first slice.
std::unique_ptr<PeriodicTimer> HourTimer(std::chrono::nanoseconds, PeriodicTimer::Callback callback,
                                         void* context)
{
    return PeriodicTimer::Create(1h, callback, context);
}

bool TotalCyclesAtLeast300(const Chip& chip, void*)
{
    return chip.Per.TotalCycles >= 300;
}

class RunControlTest : public MachineFixture {
protected:
    // NOP NOP NOP JMP 0x8000
    void NopLoop()
    {
        PowerOnAt(0x8000);
        Load(0x8000, {NOP, NOP, NOP, JMP, 0x00, 0x80});
    }
};

} // namespace

TEST_F(RunControlTest, ARunEndsAtTheRunToAddressAndIsReleasedByStopRun)
{
    NopLoop();
    EXPECT_FALSE(run.IsRunThreadPresent());
    ASSERT_TRUE(run.StartRun(0x8002));
    EXPECT_TRUE(run.IsRunThreadPresent());
    ASSERT_TRUE(Eventually([&] { return runEnds.load() == 1; }));
    EXPECT_TRUE(run.IsRunThreadPresent()); // ended, but not yet released
    EXPECT_FALSE(run.StartRun(-1));        // refused while present
    run.StopRun();
    EXPECT_FALSE(run.IsRunThreadPresent());
    EXPECT_EQ(run.LastRunEnd(), RunEnd::RunToAddress);
    EXPECT_EQ(chip.Cpu.PC, 0x8002);
    EXPECT_EQ(runEnds.load(), 1);
    run.StopRun(); // nothing to do
}

TEST_F(RunControlTest, ARunFromABreakPointExecutesItAndStopsAtTheNext)
{
    NopLoop();
    AddBreakPoint(0x8000);
    AddBreakPoint(0x8001, false); // disabled: does not stop
    AddBreakPoint(0x8002);

    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.Cpu.PC, 0x8002);

    ASSERT_TRUE(run.StartRun(-1)); // continue at once: round the loop to 0x8000
    ASSERT_TRUE(WaitForRunEnds(2));
    EXPECT_EQ(chip.Cpu.PC, 0x8000);
    EXPECT_EQ(chip.Cpu.PreviousPC, 0x8003);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RunControlTest, ShortSlicesWaitForTicksAndStillArrive)
{
    NopLoop();
    chip.Per.CyclesPer10ms = 4; // a wait for the timer after every few instructions
    AddBreakPoint(0x8003);
    chip.Cpu.PC = 0x8003;
    ASSERT_TRUE(run.StartRun(-1)); // JMP, 3 NOPs: two slices and a tick between them
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(chip.Cpu.PC, 0x8003);
    EXPECT_EQ(chip.Cpu.PreviousPC, 0x8002);
}

TEST_F(RunControlTest, AFreeRunEndsAtAddressZeroWhereADebugRunFails)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x00});

    ASSERT_TRUE(run.StartFreeRun(0));
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::RunToAddress);
    EXPECT_EQ(chip.Cpu.PC, 0x0000);
    EXPECT_TRUE(Errors().empty());

    chip.Cpu.PC = 0x8000;
    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(WaitForRunEnds(2));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Error);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].type, ERROR_TYPE_MEMORY);
    EXPECT_EQ(Errors()[0].mem.address, 0u);
    EXPECT_EQ(Errors()[0].mem.kind, ACCESS_PROGRAM);
}

TEST_F(RunControlTest, AStoreIntoRomStopsADebugRunButNotAFreeRun)
{
    PowerOnAt(0x9000);
    Load(0x9000, {0x8D, 0x00, 0x80, NOP}); // STA 0x8000
    AddBreakPoint(0x9003);

    ASSERT_TRUE(run.StartFreeRun(0));
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.ChipMemory[0x8000], 0xFF);
    EXPECT_TRUE(Errors().empty());

    chip.Cpu.PC = 0x9000;
    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(WaitForRunEnds(2)); // the run's end follows the error
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Error);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].mem.rights, 9u);
    EXPECT_EQ(Errors()[0].mem.kind, 2u);
    EXPECT_EQ(Errors()[0].mem.address, 0x8000u);
}

TEST_F(RunControlTest, StepOverAJsrRunsTheSubroutineAndStopsAfterIt)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JSR, 0x00, 0x90, NOP});
    Load(0x9000, {NOP, NOP, RTS});

    EXPECT_TRUE(run.StepOver());
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::RunToAddress);
    EXPECT_EQ(chip.Cpu.PC, 0x8003);
    EXPECT_EQ(chip.Cpu.SP, 0xFF);

    // A break point inside the subroutine wins.
    AddBreakPoint(0x9001);
    chip.Cpu.PC = 0x8000;
    EXPECT_TRUE(run.StepOver());
    ASSERT_TRUE(WaitForRunEnds(2));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.Cpu.PC, 0x9001);
}

TEST_F(RunControlTest, StepOverAnyOtherOpcodeIsASingleStep)
{
    PowerOnAt(0x8003);
    Load(0x8003, {NOP});
    EXPECT_FALSE(run.StepOver());
    EXPECT_FALSE(run.IsRunThreadPresent());
    EXPECT_EQ(chip.Cpu.PC, 0x8004);
    EXPECT_EQ(Refreshes(), std::vector<int32_t>{SIMIO_REFRESH_NOW});
    EXPECT_EQ(runEnds.load(), 0);
}

TEST_F(RunControlTest, BreakWhileTheRunThreadWaitsForATickEndsTheRun)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80});
    run.SetTimerFactory(&HourTimer);
    chip.Per.LcdCycles = 0;
    chip.Per.CyclesPer10ms = 4;       // the slice ends after two JMPs (6 cycles)
    chip.Per.CyclesPerLcdRefresh = 5; // ... right after this refresh
    const uint32_t cycles = chip.Per.TotalCycles;

    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(Eventually([&] { return periodicRefreshes.load() == 1; }));
    run.StopRun(); // returns only if the wait is ended
    EXPECT_FALSE(run.IsRunThreadPresent());
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Stopped);
    EXPECT_EQ(chip.Per.TotalCycles, cycles + 6); // no further step
    EXPECT_EQ(runEnds.load(), 1);
}

TEST_F(RunControlTest, WithoutAPacingTimerTheRunReportsCode6AndExecutesNothing)
{
    NopLoop();
    Load(0x8000, {0x85, 0x85}); // STA 0x85: would change RAM
    chip.WriteByte(0x85, 0x5A);
    run.SetTimerFactory(&NoTimer);
    const uint32_t cycles = chip.Per.TotalCycles;

    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Error);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].type, ERROR_TYPE_BASE);
    EXPECT_EQ(Errors()[0].code, TIMER_UNAVAILABLE);
    EXPECT_EQ(Errors()[0].text, TIMER_UNAVAILABLE_TEXT);
    EXPECT_EQ(chip.Cpu.PC, 0x8000);
    EXPECT_EQ(chip.Per.TotalCycles, cycles);
    EXPECT_EQ(chip.ChipMemory[0x85], 0x5A);

    // The same on the caller's thread.
    EXPECT_EQ(run.RunOnThisThread(RunOptions{StepMode::Free, -1, true, nullptr, nullptr}),
              RunEnd::Error);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(runEnds.load(), 2);
}

TEST_F(RunControlTest, AResetRequestedDuringARunIsDoneByTheRunThread)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80});
    Load(0x8100, {JMP, 0x00, 0x81});
    Load(0xFFFC, {0x00, 0x81}); // the reset goes to the second loop
    AddBreakPoint(0x8100);
    chip.Per.LcdCycles = 0;
    chip.Per.CyclesPerLcdRefresh = 5; // a sign of life from the running loop

    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(Eventually([&] { return periodicRefreshes.load() >= 1; }));
    run.RequestReset();
    ASSERT_TRUE(WaitForRunEnds(1)); // the run went on from the reset state
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.Cpu.PC, 0x8100);
    EXPECT_EQ(chip.Cpu.PreviousPC, 0x8100);

    // Without a run the reset happens at once.
    chip.Cpu.PC = 0x8000;
    run.RequestReset();
    EXPECT_EQ(chip.Cpu.PC, 0x8100);
}

TEST_F(RunControlTest, AnUnpacedRunOnThisThreadStopsWhenItsPredicateSaysSo)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80}); // 3 cycles a step
    chip.Per.TotalCycles = 0;
    chip.Per.LcdCycles = 0;
    chip.Per.CyclesPerLcdRefresh = 100;
    run.SetTimerFactory(&NoTimer); // proves that no timer is asked for

    const RunOptions options{StepMode::Debug, -1, false, &TotalCyclesAtLeast300, nullptr};
    EXPECT_EQ(run.RunOnThisThread(options), RunEnd::Predicate);
    EXPECT_EQ(chip.Per.TotalCycles, 300u);
    EXPECT_FALSE(run.IsRunThreadPresent());
    EXPECT_EQ(runEnds.load(), 1);
    // More than 100 cycles twice (at 102 and 204); the predicate ends the run at 300.
    EXPECT_EQ(Refreshes(), (std::vector<int32_t>{SIMIO_REFRESH_PERIODIC, SIMIO_REFRESH_PERIODIC}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RunControlTest, TheSliceEndedCallbackComesAtEachSliceEndAndWhenTheRunStops)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80}); // 3 cycles a step
    chip.Per.TotalCycles = 0;
    chip.Per.CyclesPer10ms = 30; // a slice ends after 33 cycles
    struct Seen {
        const Chip* chip;
        std::vector<uint32_t> cycles;
        int runEndsAtCall = -1;
        std::atomic<int>* runEnds;
    } seen{&chip, {}, -1, &runEnds};
    run.SetSliceEndedCallback(
        [](void* context) {
            auto& s = *static_cast<Seen*>(context);
            s.cycles.push_back(s.chip->Per.TotalCycles);
            s.runEndsAtCall = s.runEnds->load();
        },
        &seen);

    for (bool free : {false, true}) {
        SCOPED_TRACE(free ? "free" : "debug");
        seen.cycles.clear();
        chip.Per.TotalCycles = 0;
        const StepMode mode = free ? StepMode::Free : StepMode::Debug;
        EXPECT_EQ(run.RunOnThisThread(RunOptions{mode, -1, false, &TotalCyclesAtLeast300, nullptr}),
                  RunEnd::Predicate);
        EXPECT_EQ(seen.cycles,
                  (std::vector<uint32_t>{33, 66, 99, 132, 165, 198, 231, 264, 297, 300}));
        EXPECT_EQ(seen.runEndsAtCall, runEnds.load() - 1); // before the run-ended callback
    }

    // A paced run on the run thread: the stop also ends with a call.
    seen.cycles.clear();
    chip.Per.TotalCycles = 0;
    ASSERT_TRUE(run.StartRun(0x8000)); // ends after the first JMP
    ASSERT_TRUE(WaitForRunEnds(3));
    EXPECT_EQ(seen.cycles, (std::vector<uint32_t>{3}));
    run.SetSliceEndedCallback(nullptr, nullptr);
}

// STA HALT with a break point on the next instruction: the run stops when the CPU arrives
// there (halted), runs on through the HALT steps and stops again when HALT ends, before
// the instruction executes; a single step in HALT is one 5-cycle step.
TEST_F(RunControlTest, ABreakPointAfterAHaltingWriteStopsOnArrivalAndWhenHaltEnds)
{
    for (StepMode mode : {StepMode::Debug, StepMode::Free}) {
        SCOPED_TRACE(mode == StepMode::Debug ? "debug" : "free");
        chip.Per.ExternalOscillatorKind = EXOSC_XTAL;
        PowerOnAt(0x8000);
        // SYSTEM = 27H (2 MHz, the crystal as sub clock); IER = 01H (the base timer wakes
        // the CPU; I stays set, so no interrupt is taken); then STA HALT, NOP, back.
        Load(0x8000, {0xA9, 0x27, 0x85, 0x1D, 0xA9, 0x01, 0x85, 0x0E, 0x85, 0x1E, NOP, JMP, 0x08, 0x80});
        breakPoints.RemoveBreakPoint(0x800A);
        AddBreakPoint(0x800A);
        const RunOptions options{mode, -1, false, nullptr, nullptr, 100000000};

        EXPECT_EQ(run.RunOnThisThread(options), RunEnd::BreakPoint);
        EXPECT_EQ(chip.Cpu.PC, 0x800A);
        EXPECT_TRUE(chip.Per.Halted);

        const uint32_t before = chip.Per.TotalCycles;
        run.SingleStep();
        EXPECT_EQ(chip.Per.TotalCycles - before, 5u);
        EXPECT_EQ(chip.Cpu.PC, 0x800A);

        EXPECT_EQ(run.RunOnThisThread(options), RunEnd::BreakPoint);
        EXPECT_EQ(chip.Cpu.PC, 0x800A);
        EXPECT_FALSE(chip.Per.Halted);
        EXPECT_GT(run.RunCycles(), 100u); // many HALT steps, none of which stopped the run
        EXPECT_EQ(run.RunCycles() % 5, 0u);

        // On: the NOP, the JMP, the STA HALT, and the arrival once more.
        EXPECT_EQ(run.RunOnThisThread(options), RunEnd::BreakPoint);
        EXPECT_EQ(chip.Cpu.PC, 0x800A);
        EXPECT_TRUE(chip.Per.Halted);
        EXPECT_EQ(run.RunCycles(), 2u + 3u + 3u);
    }
    EXPECT_TRUE(Errors().empty());
}

// The run counts its own cycles in 64 bits: a limit is not jumped over where TotalCycles
// wraps round 2^32, and a halted CPU stops at the first HALT step that reaches the limit.
TEST_F(RunControlTest, TheCycleLimitCountsTheRunsOwnCyclesAcrossTheCounterWrap)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80}); // 3 cycles a step
    for (StepMode mode : {StepMode::Debug, StepMode::Free}) {
        chip.Per.TotalCycles = 0xFFFFFFF0u;
        EXPECT_EQ(run.RunOnThisThread(RunOptions{mode, -1, false, nullptr, nullptr, 100}), RunEnd::CycleLimit);
        EXPECT_EQ(run.RunCycles(), 102u);
        EXPECT_EQ(chip.Per.TotalCycles, uint32_t(0xFFFFFFF0u + 102u));
    }

    chip.Per.TotalCycles = 0xFFFFFF00u;
    chip.WriteByte(REG_IER, 0x00); // nothing wakes the CPU
    chip.WriteByte(REG_HALT, 0x00);
    ASSERT_TRUE(chip.Per.Halted);
    EXPECT_EQ(run.RunOnThisThread(RunOptions{StepMode::Free, -1, false, nullptr, nullptr, 5000003}),
              RunEnd::CycleLimit);
    EXPECT_EQ(run.RunCycles(), 5000005u);
    EXPECT_EQ(chip.Per.TotalCycles, uint32_t(0xFFFFFF00u + 5000005u));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RunControlTest, RequestStopEndsARunOnAnotherThread)
{
    PowerOnAt(0x8000);
    Load(0x8000, {JMP, 0x00, 0x80});
    chip.Per.LcdCycles = 0;
    chip.Per.CyclesPerLcdRefresh = 5;
    RunEnd end = RunEnd::Refused;
    std::thread runner(
        [&] { end = run.RunOnThisThread(RunOptions{StepMode::Free, -1, false, nullptr, nullptr}); });
    EXPECT_TRUE(Eventually([&] { return periodicRefreshes.load() >= 1; }));
    run.RequestStop();
    runner.join();
    EXPECT_EQ(end, RunEnd::Stopped);
}

// The front end may add, remove and switch break points while a run goes on (the
// listing's context menu, the dialog): the run thread must never see a list in the
// middle of a change. Run under the thread and address sanitizers.
TEST_F(RunControlTest, BreakPointsEditedDuringARunNeverDisturbItAndTakeEffect)
{
    NopLoop();
    ASSERT_TRUE(run.Start(RunOptions{StepMode::Debug, -1, false, nullptr, nullptr}));
    BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED | BP_NOTE, 0, "edit", 1};
    for (int round = 0; round < 3000; ++round) {
        info.address = 0x9000 + uint32_t(round % 64); // never reached by the loop
        info.enabled = uint8_t(round & 1);
        breakPoints.AddBreakPoint(&info);
        info.enabled = 1;
        breakPoints.SetBreakPoint(info.address, &info);
        if (round % 3 == 0) breakPoints.RemoveBreakPoint(info.address);
    }
    EXPECT_EQ(runEnds.load(), 0);
    AddBreakPoint(0x8002); // now one the loop reaches
    ASSERT_TRUE(WaitForRunEnds(1));
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.Cpu.PC, 0x8002);
    EXPECT_TRUE(Errors().empty());
}
