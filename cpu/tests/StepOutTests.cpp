// Step Out: across a nested call and an interrupt-like BRK inside the subroutine, and out
// of a handler.
#include "debug/StepOut.h"

#include <gtest/gtest.h>

#include "RunControlFixture.h"

namespace {

class StepOutTest : public MachineFixture {
protected:
    // 8000H: LDX #FF; TXS; JSR 8010H; NOP
    // 8010H: JSR 8020H; BRK (skips 8014H); RTS        8020H: NOP; RTS
    // handler 8030H: NOP; RTI
    void Program()
    {
        PowerOnAt(0x8000);
        Load(0x8000, {0xA2, 0xFF, 0x9A, 0x20, 0x10, 0x80, 0xEA});
        Load(0x8010, {0x20, 0x20, 0x80, 0x00, 0x00, 0x60});
        Load(0x8020, {0xEA, 0x60});
        Load(0x8030, {0xEA, 0x40});
        Load(0xFFFE, {0x30, 0x80});
    }
    void StepsTo(uint16_t a_pc)
    {
        for (int i = 0; i < 50 && chip.Cpu.PC != a_pc; ++i) run.SingleStep();
        ASSERT_EQ(chip.Cpu.PC, a_pc);
    }
    RunEnd StepOut()
    {
        if (!FindStepOutTarget(chip, target)) return RunEnd::Refused;
        return run.RunOnThisThread(RunOptions{StepMode::Debug, -1, false, &StepOutTarget::Reached, &target});
    }
    StepOutTarget target;
};

} // namespace

TEST_F(StepOutTest, RunsPastNestedCallsAndInterruptsUntilTheFrameReturns)
{
    Program();
    StepsTo(0x8010);
    EXPECT_EQ(StepOut(), RunEnd::Predicate);
    EXPECT_EQ(chip.Cpu.PC, 0x8006);
    EXPECT_EQ(chip.Cpu.SP, 0xFF);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StepOutTest, OutOfAHandlerStopsAfterItsRti)
{
    Program();
    StepsTo(0x8030); // in the handler that BRK entered
    EXPECT_EQ(StepOut(), RunEnd::Predicate);
    EXPECT_EQ(chip.Cpu.PC, 0x8015);
    EXPECT_EQ(StepOut(), RunEnd::Predicate); // and on out of the subroutine
    EXPECT_EQ(chip.Cpu.PC, 0x8006);
    EXPECT_EQ(StepOut(), RunEnd::Refused);   // no frame left
}
