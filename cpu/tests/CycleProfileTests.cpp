// The cycle profile of debug runs and single steps: where the cycles go, per address and
// per symbol, against the cycle table and against the chip's own cycle count.
#include "debug/CycleProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "RunControlFixture.h"
#include "cpu/OpcodeTable.h"
#include "debug/ProfileTable.h"

namespace {

// The entry cost charged to the handler's first address, besides the cycle table's cost of its
// instructions.
constexpr uint32_t INTERRUPT_ENTRY_CYCLES = 7;

class CycleProfileTest : public MachineFixture {
protected:
    // Two calls of Sub, an interrupt the program raises itself (taken after the STA ISR),
    // then HALT for good.
    void LoadProgram()
    {
        PowerOnAt(0x8000);
        // The addresses are 8000H LDX, 8003H LDA, 8005H STA IER, 8007H CLI, 8008H and 800BH JSR,
        // 800EH STA ISR, 8010H STA HALT and 8012H BRA.
        Load(0x8000, {0xA2, 0xFF,        // LDX #FFH
                      0x9A,              // TXS
                      0xA9, 0x02,        // LDA #02H
                      0x85, 0x0E,        // STA IER
                      0x58,              // CLI
                      0x20, 0x20, 0x80,  // JSR Sub
                      0x20, 0x20, 0x80,  // JSR Sub
                      0x85, 0x0F,        // STA ISR: the interrupt comes
                      0x85, 0x1E,        // STA HALT
                      0x80, 0xFE});      // BRA *
        Load(0x8020, {0xEA, 0x60});      // Sub: NOP; RTS
        Load(0x8040, {0x64, 0x0F, 0x40}); // Handler: STZ ISR; RTI
        // The vector at FFFEH points to Handler at 8040H, low byte first.
        Load(0xFFFE, {0x40, 0x80});
    }
    // The table cost of a list of opcodes, without interrupt entry or halted cycles.
    static uint32_t Cycles(std::initializer_list<uint8_t> a_opcodes)
    {
        uint32_t sum = 0;
        for (uint8_t op : a_opcodes) sum += CycleTable[op];
        return sum;
    }
    // The data symbol "counter" lies below the code and never runs, so it must get no row.
    const std::map<std::string, int32_t> m_symbols{
        {"Start", 0x8000}, {"Sub", 0x8020}, {"Handler", 0x8040}, {"counter", 0x0080}};
};

const ProfileRow* Row(const std::vector<ProfileRow>& a_rows, const std::string& a_symbol)
{
    for (const ProfileRow& row : a_rows) {
        if (row.symbol == a_symbol) return &row;
    }
    return nullptr;
}

} // namespace

TEST_F(CycleProfileTest, ARunCountsCallsInstructionsAndCyclesPerSymbolAndTheyAddUpToItsCycles)
{
    LoadProgram();
    CycleProfile profile;
    run.SetProfile(&profile);
    const uint32_t before = chip.Per.TotalCycles;
    RunOptions options;
    options.paced = false;
    options.cycleLimit = 5000;
    // The limit lies well past STA HALT, so the rest of the run is spent halted.
    ASSERT_EQ(run.RunOnThisThread(options), RunEnd::CycleLimit);
    ASSERT_TRUE(Errors().empty());
    ASSERT_TRUE(chip.Per.Halted);

    const std::vector<ProfileRow> rows = BuildProfileTable(profile, m_symbols);
    uint64_t sum = 0;
    // Every cycle lands in exactly one row, so the rows add up to the run's count, the chip's
    // counter and the profile's total.
    for (const ProfileRow& row : rows) sum += row.cycles;
    EXPECT_EQ(sum, run.RunCycles());
    EXPECT_EQ(sum, uint64_t(chip.Per.TotalCycles - before));
    EXPECT_EQ(profile.TotalCycles(), sum);

    const ProfileRow* start = Row(rows, "Start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->address, 0x8000);
    EXPECT_EQ(start->calls, 0u);
    // The nine are LDX, TXS, LDA, STA IER, CLI, two JSRs, STA ISR and STA HALT; BRA never runs
    // because HALT comes first.
    EXPECT_EQ(start->instructions, 9u);
    EXPECT_EQ(start->cycles, Cycles({0xA2, 0x9A, 0xA9, 0x85, 0x58, 0x20, 0x20, 0x85, 0x85}));
    const ProfileRow* sub = Row(rows, "Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->calls, 2u);
    EXPECT_EQ(sub->instructions, 4u);
    // Each of the two calls runs NOP and RTS. The JSR cycles are charged to Start.
    EXPECT_EQ(sub->cycles, 2 * Cycles({0xEA, 0x60}));
    const ProfileRow* handler = Row(rows, "Handler");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->calls, 1u);
    EXPECT_EQ(handler->instructions, 2u);
    EXPECT_EQ(handler->cycles, INTERRUPT_ENTRY_CYCLES + Cycles({0x64, 0x40}));
    const ProfileRow* halted = Row(rows, PROFILE_HALTED);
    ASSERT_NE(halted, nullptr);
    EXPECT_EQ(halted->instructions, 0u);
    // The halted row takes every cycle that no instruction used.
    EXPECT_EQ(halted->cycles, sum - start->cycles - sub->cycles - handler->cycles);
    // Nothing ran at the data symbol or below the first symbol.
    EXPECT_EQ(Row(rows, "counter"), nullptr);
    EXPECT_EQ(Row(rows, PROFILE_NO_SYMBOL), nullptr);
    // The four rows are Start, Sub, Handler and the halted row.
    EXPECT_EQ(rows.size(), 4u);

    // Per address: the handler's first line carries the entry.
    EXPECT_EQ(profile.Calls(0x8040), 1u);
    EXPECT_EQ(profile.Cycles(0x8040), INTERRUPT_ENTRY_CYCLES + CycleTable[0x64]);
    // 8008H is the first JSR, so it runs once; 8020H is Sub's NOP, so it runs twice.
    EXPECT_EQ(profile.Instructions(0x8008), 1u);
    EXPECT_EQ(profile.Instructions(0x8020), 2u);
}

TEST_F(CycleProfileTest, SingleStepsCountAsTheRunDoesAndResetClearsEverything)
{
    LoadProgram();
    CycleProfile runProfile;
    run.SetProfile(&runProfile);
    RunOptions options;
    options.paced = false;
    options.cycleLimit = 300;
    ASSERT_EQ(run.RunOnThisThread(options), RunEnd::CycleLimit);
    const uint64_t runCycles = run.RunCycles();

    LoadProgram();
    CycleProfile stepProfile;
    run.SetProfile(&stepProfile);
    const uint32_t before = chip.Per.TotalCycles;
    while (uint32_t(chip.Per.TotalCycles - before) < runCycles) run.SingleStep();
    ASSERT_TRUE(Errors().empty());
    ASSERT_EQ(uint32_t(chip.Per.TotalCycles - before), runCycles);
    for (uint32_t a = 0; a < CycleProfile::ADDRESS_COUNT; ++a) {
        const uint16_t at = uint16_t(a);
        ASSERT_EQ(stepProfile.Instructions(at), runProfile.Instructions(at)) << a;
        ASSERT_EQ(stepProfile.Cycles(at), runProfile.Cycles(at)) << a;
        ASSERT_EQ(stepProfile.Calls(at), runProfile.Calls(at)) << a;
    }
    EXPECT_EQ(stepProfile.HaltedCycles(), runProfile.HaltedCycles());
    // The 300 cycles reach HALT, so both profiles must show halted cycles.
    EXPECT_GT(stepProfile.HaltedCycles(), 0u);

    stepProfile.Reset();
    EXPECT_EQ(stepProfile.TotalCycles(), 0u);
    EXPECT_TRUE(BuildProfileTable(stepProfile, m_symbols).empty());
}

TEST_F(CycleProfileTest, WithoutAProfileNothingIsCountedAndAFreeRunCountsNothing)
{
    LoadProgram();
    CycleProfile profile;
    RunOptions options;
    options.paced = false;
    options.cycleLimit = 200;
    ASSERT_EQ(run.RunOnThisThread(options), RunEnd::CycleLimit);
    // No profile was set on the run, so this one stays empty.
    EXPECT_EQ(profile.TotalCycles(), 0u);

    LoadProgram();
    run.SetProfile(&profile);
    // A free run ignores the profile even when one is set.
    options.mode = StepMode::Free;
    ASSERT_EQ(run.RunOnThisThread(options), RunEnd::CycleLimit);
    EXPECT_EQ(profile.TotalCycles(), 0u);
}

TEST_F(CycleProfileTest, ARunThreadsCountsAreReadOnceItHasEnded)
{
    LoadProgram();
    CycleProfile profile;
    run.SetProfile(&profile);
    // 8010H is STA HALT, so the run stops before halting and no halted cycles are counted.
    AddBreakPoint(0x8010); // where the interrupt returns to
    const uint32_t before = chip.Per.TotalCycles;
    ASSERT_TRUE(run.StartRun(-1));
    ASSERT_TRUE(WaitForRunEnds());
    EXPECT_EQ(run.LastRunEnd(), RunEnd::BreakPoint);
    // The counts are read only after WaitForRunEnds, once the run thread has finished.
    EXPECT_EQ(profile.TotalCycles(), run.RunCycles());
    EXPECT_EQ(profile.TotalCycles(), uint64_t(chip.Per.TotalCycles - before));
    EXPECT_EQ(profile.Calls(0x8020), 2u);
    EXPECT_EQ(profile.Calls(0x8040), 1u);
    EXPECT_EQ(profile.HaltedCycles(), 0u);
}
