// The call stack read from the slot kinds that real pushes left.
#include "debug/CallStack.h"

#include <gtest/gtest.h>

#include "RunControlFixture.h"
#include "cpu/Executor.h"

namespace {

class CallStackTest : public MachineFixture {
protected:
    void Steps(int a_count)
    {
        for (int i = 0; i < a_count; ++i) run.SingleStep();
        ASSERT_TRUE(Errors().empty());
    }
    std::vector<std::string> Describe()
    {
        std::vector<std::string> texts;
        for (const CallFrame& f : BuildCallStack(chip)) {
            std::string t = DescribeFrame(f, chip, [](uint16_t a) {
                return a >= 0x8010 && a < 0x8020 ? "Sub+" + std::to_string(a - 0x8010) : std::string();
            });
            for (uint8_t p : f.pushes) t += " /" + std::to_string(p);
            texts.push_back(t);
        }
        return texts;
    }
};

} // namespace

TEST_F(CallStackTest, FramesOfNestedCallsAnInterruptAndThePushesOfEach)
{
    PowerOnAt(0x8000);
    Load(0x8000, {0xA2, 0xFF, 0x9A, 0x48, 0x20, 0x10, 0x80}); // LDX #FF; TXS; PHA; JSR 8010H
    Load(0x8010, {0xDA, 0x20, 0x20, 0x80});                   // PHX; JSR 8020H
    Load(0x8020, {0xEA, 0xEA});                               // NOP
    Load(0x8030, {0x48});                                     // handler: PHA
    Load(0xFFFE, {0x30, 0x80});
    Steps(6);
    ASSERT_EQ(chip.Cpu.PC, 0x8020);
    chip.Cpu.I = false;
    chip.ChipMemory[REG_IER] = IRQ_TIMER0;
    chip.ChipMemory[REG_ISR] = IRQ_TIMER0;
    EnterInterrupt(chip);
    Steps(1);
    ASSERT_EQ(chip.Cpu.SP, 0xF5);

    EXPECT_EQ(Describe(), (std::vector<std::string>{"IRQ at 8020H (timer 0) /246", "JSR from 8011H  Sub+1",
                                                    "JSR from 8004H /252", "outer /255"}));
    const std::vector<CallFrame> frames = BuildCallStack(chip);
    EXPECT_EQ(frames[0].returnTo, 0x8020);
    EXPECT_EQ(frames[1].returnTo, 0x8014);
    EXPECT_EQ(frames[2].returnTo, 0x8007);
}

TEST_F(CallStackTest, AfterTxsOnlyTheNewStackCountsAndStrayBytesAreUnknown)
{
    PowerOnAt(0x8000);
    // LDX #FF; TXS; JSR 8010H ... 8010H: LDX #F0; TXS; PHA
    Load(0x8000, {0xA2, 0xFF, 0x9A, 0x20, 0x10, 0x80});
    Load(0x8010, {0xA2, 0xF0, 0x9A, 0x48});
    Steps(6);
    EXPECT_EQ(Describe(), (std::vector<std::string>{"outer /240"}));

    // A lone low byte of a return address (its high byte overwritten by a push) is "?".
    chip.Cpu.StackSlotKinds[0xEF] = SLOT_JSR_LOW;
    chip.Cpu.StackSlotKinds[0xF0] = SLOT_PUSHED;
    chip.Cpu.SP = 0xEE;
    EXPECT_EQ(Describe(), (std::vector<std::string>{"?", "outer /240"}));
}
