// The machine step through SingleStep (debug) and the free-run form called directly.
#include "cpu/MachineStep.h"

#include <gtest/gtest.h>

#include "RunControlFixture.h"

namespace {

class MachineStepTest : public MachineFixture {
protected:
    void FreeStep()
    {
        ClockStatusNotice unused;
        MachineStep<StepMode::Free>(chip, unused);
    }
};

constexpr uint8_t NOP = 0xEA;

} // namespace

TEST_F(MachineStepTest, ASingleStepExecutesRefreshesTheLcdAndRemembersThePreviousPc)
{
    PowerOnAt(0x8000);
    Load(0x8000, {NOP});
    const uint32_t cycles = chip.Per.TotalCycles;
    run.SingleStep();
    EXPECT_EQ(chip.Cpu.PC, 0x8001);
    EXPECT_EQ(chip.Cpu.PreviousPC, 0x8000);
    EXPECT_EQ(chip.Per.TotalCycles, cycles + 2);
    EXPECT_EQ(Refreshes(), std::vector<int32_t>{SIMIO_REFRESH_NOW});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MachineStepTest, AStoreIntoRomIsCommittedBeforeItIsRefused)
{
    PowerOnAt(0x9000);
    Load(0x9000, {0x8D, 0x00, 0x80}); // STA 0x8000
    chip.ChipMemory[0x8000] = 0x12;
    chip.Per.ClockStatus ^= 0x2; // would be notified by a step that ends normally

    run.SingleStep();
    ASSERT_EQ(Errors().size(), 1u);
    const RecordedError e = Errors()[0];
    EXPECT_EQ(e.type, ERROR_TYPE_MEMORY);
    EXPECT_EQ(e.mem.rights, 9u);
    EXPECT_EQ(e.mem.kind, 2u);
    EXPECT_EQ(e.mem.address, 0x8000u);
    EXPECT_EQ(chip.ChipMemory[0x8000], 0xFF);
    EXPECT_EQ(chip.Cpu.PC, 0x9003); // the instruction itself completed
    // An error ends the step: no LCD refresh, no clock-status notice.
    EXPECT_TRUE(Refreshes().empty());
    EXPECT_TRUE(ClockCalls().empty());
}

TEST_F(MachineStepTest, TheFreeRunStepStoresIntoRomSilently)
{
    PowerOnAt(0x9000);
    Load(0x9000, {0x8D, 0x00, 0x80});
    chip.ChipMemory[0x8000] = 0x12;
    EXPECT_NO_THROW(FreeStep());
    EXPECT_EQ(chip.ChipMemory[0x8000], 0xFF);
    EXPECT_EQ(chip.Cpu.PC, 0x9003);
}

TEST_F(MachineStepTest, FetchChecksAndUndefinedOpcodesStopWithPcUnchanged)
{
    struct Case {
        uint16_t pc;
        int32_t type;
        uint32_t rightsOrCode;
        const char* text;
    };
    const Case cases[] = {
        {0x0000, ERROR_TYPE_MEMORY, 0, "   0H is nonexist memory"},
        {0x8123, ERROR_TYPE_BASE, INVALID_OPCODE, "Error instruction (OP code) at address 8123H."},
    };
    PowerOnAt(0x8000);
    Load(0x8123, {0x02});
    for (const Case& c : cases) {
        chip.Cpu.PC = c.pc;
        run.SingleStep();
        ASSERT_EQ(Errors().size(), size_t(&c - cases + 1));
        const RecordedError e = Errors().back();
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(c.type == ERROR_TYPE_BASE ? uint32_t(e.code) : e.mem.rights, c.rightsOrCode);
        if (c.type == ERROR_TYPE_MEMORY) {
            EXPECT_EQ(e.mem.kind, ACCESS_PROGRAM);
        }
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(chip.Cpu.PC, c.pc);
    }
    EXPECT_TRUE(Refreshes().empty());
}

TEST_F(MachineStepTest, AHaltWriteIsAnnouncedBeforeItIsCommitted)
{
    PowerOnAt(0x8000);
    Load(0x8000, {NOP, 0x85, 0x1E}); // NOP; STA HALT
    run.SingleStep();
    const size_t before = ClockCalls().size();

    run.SingleStep();
    const std::vector<ClockCall> calls = ClockCalls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls[before].status, 1u);
    EXPECT_FALSE(calls[before].haltedAtCall);
    EXPECT_TRUE(chip.Per.Halted);
    // Halted, RC stopped, no crystal: the status equals the 1 already sent.
    EXPECT_EQ(chip.Per.ClockStatus, 1u);
}

TEST_F(MachineStepTest, ClockStatusIsNotifiedOnlyWhenItChanged)
{
    PowerOnAt(0x8000);
    Load(0x8000, {NOP, NOP, NOP});
    chip.Per.ClockStatus = 2;
    run.SingleStep();
    run.SingleStep();
    chip.Per.ClockStatus = 6;
    run.SingleStep();
    const std::vector<ClockCall> calls = ClockCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].status, 2u);
    EXPECT_EQ(calls[1].status, 6u);
}

TEST_F(MachineStepTest, OnlyPlainStoresIntoRegistersAreCounted)
{
    struct Case {
        std::vector<uint8_t> code;
        uint32_t counted; // writes of register 0x10
    };
    const Case cases[] = {
        {{0x85, 0x10}, 1},       // STA zp
        {{0x86, 0x10}, 1},       // STX zp
        {{0x8D, 0x10, 0x00}, 1}, // STA abs
        {{0x8E, 0x10, 0x00}, 1}, // STX abs
        {{0x92, 0x80}, 1},       // STA (zp), pointer 0x0010 at 0x80
        {{0x9D, 0x10, 0x00}, 1}, // STA abs,X
        {{0x64, 0x10}, 1},       // STZ zp
        {{0x9E, 0x10, 0x00}, 1}, // STZ abs,X
        {{0xE6, 0x10}, 0},       // INC zp
        {{0xCE, 0x10, 0x00}, 0}, // DEC abs
        {{0x06, 0x10}, 0},       // ASL zp
        {{0x87, 0x10}, 0},       // SMB0
        {{0x07, 0x10}, 0},       // RMB0
        {{0x85, 0x85}, 0},       // STA into RAM
    };
    PowerOnAt(0x8000);
    for (const Case& c : cases) {
        chip.WriteByte(0x80, 0x10);
        chip.WriteByte(0x81, 0x00);
        chip.Cpu.X = 0;
        chip.Cpu.PC = 0x8000;
        for (size_t i = 0; i < c.code.size(); ++i) chip.ChipMemory[0x8000 + i] = c.code[i];
        chip.Stats.ResetWriteCounts();
        chip.Stats.ClearWrittenFlags();
        run.SingleStep();
        EXPECT_EQ(chip.Stats.WriteCounts()[0x10], c.counted) << std::hex << int(c.code[0]);
        EXPECT_EQ(chip.Stats.IsWritten(0x10), c.counted != 0) << std::hex << int(c.code[0]);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MachineStepTest, AStoreThenAReadModifyWriteCountsOneWrite)
{
    PowerOnAt(0x8000);
    Load(0x8000, {0x85, 0x10, 0xE6, 0x10}); // STA 0x10; INC 0x10
    chip.Stats.ResetWriteCounts();
    run.SingleStep();
    run.SingleStep();
    EXPECT_EQ(chip.Stats.WriteCounts()[0x10], 1u);

    // The free run keeps no statistics.
    chip.Cpu.PC = 0x8000;
    FreeStep();
    EXPECT_EQ(chip.Stats.WriteCounts()[0x10], 1u);
}

TEST_F(MachineStepTest, PortEdgesAreFallingInputPinsSinceThePreviousStep)
{
    PowerOnAt(0x8000);
    Load(0x8000, {NOP});
    chip.Per.PreviousPortA = 0x0F;
    chip.ChipMemory[REG_PA] = 0x05;
    chip.ChipMemory[REG_PAIO] = 0x0E;
    run.SingleStep();
    EXPECT_EQ(chip.Per.PortEdges, 0x0A); // pins 1 and 3 fell; pin 0 is an output
    EXPECT_EQ(chip.Per.PreviousPortA, 0x05);
}

TEST_F(MachineStepTest, AHaltedCpuSpendsFiveCyclesAndWakesBeforeTakingTheInterrupt)
{
    PowerOnAt(0x8000);
    Load(0x8000, {NOP});
    Load(0xFFFE, {0x00, 0x90});
    chip.Per.Halted = true;
    const uint32_t cycles = chip.Per.TotalCycles;

    run.SingleStep(); // nothing pending: stays halted
    EXPECT_TRUE(chip.Per.Halted);
    EXPECT_EQ(chip.Per.TotalCycles, cycles + 5);
    EXPECT_EQ(chip.Cpu.PC, 0x8000);

    chip.ChipMemory[REG_IER] |= IRQ_BASE_TIMER;
    chip.ChipMemory[REG_ISR] |= IRQ_BASE_TIMER;
    chip.Cpu.I = false;
    run.SingleStep(); // wakes, but the interrupt waits for the next instruction
    EXPECT_FALSE(chip.Per.Halted);
    EXPECT_EQ(chip.Cpu.PC, 0x8000);

    run.SingleStep(); // NOP, then the interrupt entry
    EXPECT_EQ(chip.Cpu.PreviousPC, 0x8000);
    EXPECT_EQ(chip.Cpu.PC, 0x9000);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MachineStepTest, AWatchdogResetEndsTheStepWithAClockStatusNotice)
{
    PowerOnAt(0x8100);
    Load(0x8100, {NOP, NOP});
    run.SingleStep(); // brings the last notified status up to date
    const size_t before = ClockCalls().size();

    // A base timer event every step, and the watchdog one count from expiry.
    chip.Per.SubClockOn = true;
    chip.Per.BaseTimerRate = chip.Per.FCpu;
    chip.Per.WatchdogOn = true;
    chip.Per.WatchdogSelect = 0;
    chip.Per.WatchdogCount = 3;
    chip.Per.StickyWatchdog = true;
    chip.Cpu.PC = 0x8101;
    run.SingleStep();

    EXPECT_EQ(chip.Cpu.PC, 0x8100); // the reset vector
    const std::vector<ClockCall> calls = ClockCalls();
    ASSERT_EQ(calls.size(), before + 1); // sent although unchanged
    EXPECT_EQ(calls.back().status, chip.Per.ClockStatus);
}
