// RunInterrupt in this process: a signal raised while it is installed stops the run, even
// one that comes before the run begins, and leaves the default handlers behind it.
#include <gtest/gtest.h>

#include <signal.h>

#include "app/run/RunInterrupt.h"
#include "cpu/Machine.h"

namespace {

constexpr uint8_t JMP = 0x4C;

bool HandlerIsDefault(int a_signal)
{
    struct sigaction current = {};
    sigaction(a_signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

class RunInterruptTest : public ::testing::Test {
protected:
    RunInterruptTest()
    {
        // JMP 8000H forever, from the reset vector.
        const uint8_t program[] = {JMP, 0x00, 0x80};
        for (size_t i = 0; i < sizeof program; ++i) chip.ChipMemory[0x8000 + i] = program[i];
        chip.ChipMemory[0xFFFC] = 0x00;
        chip.ChipMemory[0xFFFD] = 0x80;
        chip.PowerOnReset();
        chip.Cpu.I = true;
    }

    Machine machine;
    Chip& chip = machine.GetChip();
    RunControl& run = machine.GetRunControl();
    // A run without an end of its own, as fast as the host goes.
    const RunOptions endless{StepMode::Free, -1, false, nullptr, nullptr};
};

TEST_F(RunInterruptTest, ASignalStopsTheRunAndPutsTheDefaultHandlersBack)
{
    for (int signal : {SIGINT, SIGTERM}) {
        RunInterrupt interrupt(run);
        EXPECT_FALSE(HandlerIsDefault(SIGINT));
        EXPECT_FALSE(HandlerIsDefault(SIGTERM));
        // Raised before the run begins, which clears any stop request: still stops it.
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(interrupt.Interrupted());
        // A second signal of either kind would end the process at once.
        EXPECT_TRUE(HandlerIsDefault(SIGINT));
        EXPECT_TRUE(HandlerIsDefault(SIGTERM));
        EXPECT_EQ(run.RunOnThisThread(endless), RunEnd::Stopped) << signal;
        interrupt.Finish();
        EXPECT_TRUE(interrupt.Interrupted());
    }
}

TEST_F(RunInterruptTest, WithoutASignalTheRunEndsOnItsOwn)
{
    auto atCycles = [](const Chip& a_chip, void*) { return a_chip.Per.TotalCycles >= 3000; };
    RunInterrupt interrupt(run);
    EXPECT_EQ(run.RunOnThisThread(RunOptions{StepMode::Free, -1, false, atCycles, nullptr}), RunEnd::Predicate);
    interrupt.Finish();
    EXPECT_FALSE(interrupt.Interrupted());
    EXPECT_TRUE(HandlerIsDefault(SIGINT));
    EXPECT_TRUE(HandlerIsDefault(SIGTERM));
    interrupt.Finish(); // again: nothing more to do
}

} // namespace
