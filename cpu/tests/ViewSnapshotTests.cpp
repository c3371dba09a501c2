// The copy of the machine state that the run thread hands to the views: nothing is
// copied unless asked for, what is handed over is the chip of one moment, and a run
// thread writing the chip while the GUI takes copies never tears one (this test is the
// one to run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "cpu/ViewSnapshot.h"

namespace {

// Every byte of memory, A, X and the cycle count hold the same generation number: a
// copy that mixes two moments shows it.
void WriteGeneration(Chip& a_chip, uint8_t a_nGeneration)
{
    std::memset(a_chip.ChipMemory, a_nGeneration, sizeof a_chip.ChipMemory);
    a_chip.Cpu.A = a_nGeneration;
    a_chip.Cpu.X = a_nGeneration;
    a_chip.Cpu.StackSlotKinds[255] = a_nGeneration;
    a_chip.Per.TotalCycles = a_nGeneration;
}

bool IsOneGeneration(const ViewState& a_state)
{
    const uint8_t g = a_state.Cpu.A;
    for (uint8_t byte : a_state.ChipMemory)
        if (byte != g) return false;
    return a_state.Cpu.X == g && a_state.Cpu.StackSlotKinds[255] == g && a_state.TotalCycles == g;
}

TEST(ViewSnapshot, NothingIsHandedOverUnlessAskedFor)
{
    auto chip = std::make_unique<Chip>();
    ViewSnapshot snapshot(*chip);
    auto state = std::make_unique<ViewState>();
    WriteGeneration(*chip, 7);
    snapshot.PublishIfRequested();
    EXPECT_FALSE(snapshot.Take(*state));

    snapshot.Request();
    EXPECT_FALSE(snapshot.Take(*state)); // asked, not yet published
    chip->Cpu.PC = 0x8123;
    chip->Per.ClockStatus = 3;
    snapshot.PublishIfRequested();
    WriteGeneration(*chip, 9); // after the slice end: not in the copy
    ASSERT_TRUE(snapshot.Take(*state));
    EXPECT_TRUE(IsOneGeneration(*state));
    EXPECT_EQ(state->Cpu.A, 7);
    EXPECT_EQ(state->Cpu.PC, 0x8123);
    EXPECT_EQ(state->ClockStatus, 3u);
    EXPECT_FALSE(snapshot.Take(*state)); // taken once
}

TEST(ViewSnapshot, ACopyTakenWhileTheRunThreadWritesIsNeverTorn)
{
    auto chip = std::make_unique<Chip>();
    ViewSnapshot snapshot(*chip);
    std::atomic<bool> stop{false};
    std::thread run([&]() {
        // Slices: the chip changes, then the slice ends.
        for (uint8_t g = 0; !stop.load(std::memory_order_relaxed); ++g) {
            WriteGeneration(*chip, g);
            ViewSnapshot::OnSliceEnded(&snapshot);
        }
    });
    auto state = std::make_unique<ViewState>();
    int taken = 0;
    for (int i = 0; i < 200000 && taken < 200; ++i) {
        if (snapshot.Take(*state)) {
            ++taken;
            ASSERT_TRUE(IsOneGeneration(*state)) << "copy " << taken;
        }
        snapshot.Request();
        std::this_thread::yield();
    }
    stop = true;
    run.join();
    EXPECT_GT(taken, 10);
}

} // namespace
