// Executor: branches, jumps, subroutines, BRK, interrupt entry, RTI and the stack.
#include <algorithm>
#include <string>
#include <vector>

#include "cpu/OpcodeTable.h"
#include "cpu/tests/ExecutorFixture.h"

namespace {

// An empty subclass gives these tests their own suite name for the instantiation over both
// executor forms at the end.
class ExecutorControlTest : public ExecutorTest {};

constexpr uint16_t CODE = 0x8000;

// ---- branches -------------------------------------------------------------------------

struct BranchCase {
    uint16_t pc;
    std::vector<uint8_t> code;
    // Letters for SetFlags; any flag whose letter is absent is cleared.
    const char* flags;
    uint16_t next;
    uint32_t cycles;
};

// A two-byte branch takes 2 cycles when not taken, 3 when taken and 4 when the target's page
// differs from the page of the offset byte rather than that of the next instruction: at 0x18FE the
// offset byte sits at 0x18FF and the next instruction at 0x1900, yet a jump to 0x1905 still costs
// 4. Bit branches take 5, 6 and 7 by the same rule.
TEST_P(ExecutorControlTest, BranchCyclesJudgeThePageFromTheOffsetByte)
{
    // 0x80 clears bit 0 and sets bit 7, so BBR0 and BBS7 are taken and BBS0 is not.
    SetRam(0x90, 0x80); // bit 7 set, bits 0-6 clear
    const BranchCase cases[] = {
        {0x18FD, {0xD0, 0x01}, "", 0x1900, 4}, // offset byte 0x18FE, target on page 0x19
        {0x18FE, {0xD0, 0x05}, "", 0x1905, 4}, // offset byte 0x18FF, next instr. 0x1900
        {0x1800, {0xD0, 0x0E}, "", 0x1810, 3},
        {0x1800, {0xD0, 0x0E}, "Z", 0x1802, 2}, // not taken
        {0x1900, {0xF0, 0xF0}, "Z", 0x18F2, 4}, // backwards to the page below
        {0x1810, {0xF0, 0xF0}, "Z", 0x1802, 3},
        {0x1800, {0x80, 0x10}, "", 0x1812, 3}, // BRA: +0 on the same page
        {0x18FD, {0x80, 0x01}, "", 0x1900, 4}, // BRA: +1 to another page
        {0x18FE, {0x80, 0x00}, "", 0x1900, 4}, // BRA: offset byte 0x18FF, target 0x1900
        {0x1800, {0x0F, 0x90, 0x10}, "", 0x1813, 6}, // BBR0 taken
        {0x1800, {0x8F, 0x90, 0x10}, "", 0x1803, 5}, // BBS0 not taken
        {0x18FC, {0xFF, 0x90, 0x01}, "", 0x1900, 7}, // BBS7: offset byte 0x18FE
        {0x18FD, {0x0F, 0x90, 0x00}, "", 0x1900, 7}, // BBR0: offset byte 0x18FF
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc << " " << int(c.code[0]));
        std::copy(c.code.begin(), c.code.end(), mem + c.pc);
        SetFlags(c.flags);
        Step(c.pc);
        EXPECT_EQ(c.next, cpu.PC);
        EXPECT_EQ(c.cycles, cpu.InstructionCycles);
    }
}

TEST_P(ExecutorControlTest, EachConditionalBranchTestsItsFlag)
{
    struct Condition {
        uint8_t opcode;
        char flag;
        bool takenWhenSet;
    };
    const Condition conditions[] = {
        {0x10, 'N', false}, {0x30, 'N', true}, {0x50, 'V', false}, {0x70, 'V', true},
        {0x90, 'C', false}, {0xB0, 'C', true}, {0xD0, 'Z', false}, {0xF0, 'Z', true},
    };
    for (const Condition& c : conditions) {
        for (bool set : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << int(c.opcode) << " " << set);
            // Every other flag holds the opposite value, so a wrong flag shows.
            std::string flags;
            for (char f : std::string("NVZC")) {
                // With set true only the tested flag is on; with set false the other three are on
                // and the tested one is off.
                if ((f == c.flag) == set) flags += f;
            }
            SetFlags(flags);
            Run(CODE, {c.opcode, 0x10});
            // The offset 0x10 counts from CODE + 2, so a taken branch lands at CODE + 0x12.
            const bool taken = set == c.takenWhenSet;
            EXPECT_EQ(taken ? CODE + 0x12 : CODE + 2, cpu.PC);
        }
    }
}

TEST_P(ExecutorControlTest, BitBranchesTestTheirBitThroughADataRead)
{
    for (int n = 0; n < 8; ++n) {
        for (bool set : {false, true}) {
            SCOPED_TRACE(testing::Message() << "bit " << n << " " << set);
            // The other bits hold the opposite value.
            SetRam(0x95, uint8_t(set ? 1u << n : ~(1u << n)));
            // BBRn and BBSn opcodes step by 0x10 per bit: BBR3 is 0x3F and BBS3 is 0xBF.
            const uint8_t bbr = uint8_t(0x0F + 0x10 * n);
            const uint8_t bbs = uint8_t(0x8F + 0x10 * n);
            Run(CODE, {bbr, 0x95, 0x20});
            // Taken means CODE + 3 + 0x20; BBR falls through when the bit is set, BBS when it is
            // clear.
            EXPECT_EQ(set ? CODE + 3 : CODE + 0x23, cpu.PC);
            Run(CODE, {bbs, 0x95, 0x20});
            EXPECT_EQ(set ? CODE + 0x23 : CODE + 3, cpu.PC);
        }
    }
}

// ---- jumps and subroutines ---------------------------------------------------------------

TEST_P(ExecutorControlTest, JsrPushesItsLastByteAddressAndRtsResumesAfterIt)
{
    // JSR pushes 0x9002, the address of its own last byte, high byte first at 0x1FF; RTS adds one
    // to the pulled address.
    Poke(0x9000, {0x20, 0x00, 0x91}); // JSR 0x9100
    mem[0x9100] = 0x60;               // RTS
    Step(0x9000);
    EXPECT_EQ(0x9100, cpu.PC);
    EXPECT_EQ(0x90, mem[0x1FF]);
    EXPECT_EQ(0x02, mem[0x1FE]);
    // Step calls no CommitWrite, so the view of slot 0x1FF at 0x18FF shows that the executor
    // updated every view itself.
    EXPECT_EQ(0x90, mem[0x18FF]); // each push is committed at once
    EXPECT_EQ(0xFD, cpu.SP);
    // WriteAddress names the last push, the low byte at 0x1FE.
    EXPECT_EQ(0x1FE, cpu.WriteAddress);
    EXPECT_EQ(6u, cpu.InstructionCycles);
    if (Debug()) {
        EXPECT_EQ(SLOT_JSR_HIGH, cpu.StackSlotKinds[0xFF]);
        EXPECT_EQ(SLOT_JSR_LOW, cpu.StackSlotKinds[0xFE]);
    }

    Step(cpu.PC);
    EXPECT_EQ(0x9003, cpu.PC);
    EXPECT_EQ(0xFF, cpu.SP);
    // -1 marks that the instruction wrote nothing.
    EXPECT_EQ(-1, cpu.WriteAddress);
    EXPECT_EQ(6u, cpu.InstructionCycles);
}

TEST_P(ExecutorControlTest, RtsFromFfffContinuesAtZero)
{
    // The pulled 0xFFFF plus one wraps to 0x0000 in the 16-bit PC.
    SetRam(0x1FE, 0xFF);
    SetRam(0x1FF, 0xFF);
    cpu.SP = 0xFD;
    Run(CODE, {0x60});
    EXPECT_EQ(0x0000, cpu.PC);
    EXPECT_EQ(0xFF, cpu.SP);
}

TEST_P(ExecutorControlTest, JmpAbsolute)
{
    Run(CODE, {0x4C, 0x34, 0x92});
    EXPECT_EQ(0x9234, cpu.PC);
    EXPECT_EQ(3u, cpu.InstructionCycles);
}

// ---- BRK, interrupt entry, RTI ---------------------------------------------------------

TEST_P(ExecutorControlTest, BrkPushesReturnAddressAndStatusWithIAndBSet)
{
    // The vector is little-endian: 0x00 then 0x95 sends control to 0x9500.
    Poke(IRQ_VECTOR, {0x00, 0x95});
    for (bool decimal : {false, true}) {
        SCOPED_TRACE(decimal);
        // Reset on each pass because the previous pass left SP at 0xFC.
        cpu.SP = 0xFF;
        SetFlags(decimal ? "D" : "");
        Run(CODE, {0x00, 0xEA});
        EXPECT_EQ(0x9500, cpu.PC);
        // BRK at 0x8000 pushes 0x8002, past its second byte.
        EXPECT_EQ(0x80, mem[0x1FF]);
        EXPECT_EQ(0x02, mem[0x1FE]);
        EXPECT_EQ(decimal ? 0x1C : 0x14, mem[0x1FD]); // bits 4 and 2, never bit 5
        EXPECT_EQ(0xFC, cpu.SP);
        EXPECT_EQ(decimal ? "BDI" : "BI", Flags()); // D unchanged
        EXPECT_EQ(7u, cpu.InstructionCycles);
        if (Debug()) {
            EXPECT_EQ(SLOT_INT_HIGH, cpu.StackSlotKinds[0xFF]);
            EXPECT_EQ(SLOT_INT_LOW, cpu.StackSlotKinds[0xFE]);
            EXPECT_EQ(SLOT_PUSHED, cpu.StackSlotKinds[0xFD]);
        }
    }
}

TEST_P(ExecutorControlTest, RtiAfterBrkClearsIAndBAndReturnsPastTheSkippedByte)
{
    Poke(IRQ_VECTOR, {0x00, 0x95});
    mem[0x9500] = 0x40; // RTI
    SetFlags("NC");
    Run(CODE, {0x00, 0xEA});
    Step(cpu.PC);
    EXPECT_EQ(CODE + 2, cpu.PC);
    EXPECT_EQ("NC", Flags());
    EXPECT_EQ(0xFF, cpu.SP);
    EXPECT_EQ(6u, cpu.InstructionCycles);
}

TEST_P(ExecutorControlTest, InterruptEntryAndRti)
{
    Poke(IRQ_VECTOR, {0x00, 0x95});
    mem[0x9500] = 0x40; // RTI
    // Entry pushes PC as it stands, 0x8123, not a following address, so RTI returns to that same
    // address.
    cpu.PC = 0x8123;
    cpu.InstructionCycles = 4;
    chip.Per.TotalCycles = 100;
    SetFlags("DC");
    Interrupt();
    EXPECT_EQ(0x9500, cpu.PC);
    EXPECT_EQ(0x81, mem[0x1FF]);
    EXPECT_EQ(0x23, mem[0x1FE]);
    EXPECT_EQ(0x0D, mem[0x1FD]); // D I C, B clear
    EXPECT_EQ(0x0D, mem[0x18FD]);
    EXPECT_EQ("IC", Flags());    // D cleared after the push
    EXPECT_EQ(4u, cpu.InstructionCycles);
    // Entry adds its 7 cycles straight to TotalCycles, taking 100 to 107, and leaves
    // InstructionCycles at the 4 of the interrupted instruction.
    EXPECT_EQ(107u, chip.Per.TotalCycles);
    if (Debug()) {
        EXPECT_EQ(SLOT_INT_HIGH, cpu.StackSlotKinds[0xFF]);
        EXPECT_EQ(SLOT_INT_LOW, cpu.StackSlotKinds[0xFE]);
        EXPECT_EQ(SLOT_PUSHED, cpu.StackSlotKinds[0xFD]);
    }

    Step(cpu.PC);
    EXPECT_EQ(0x8123, cpu.PC);
    EXPECT_EQ("DC", Flags()); // I clear although the pulled status had it set
    EXPECT_EQ(0xFF, cpu.SP);
}

TEST_P(ExecutorControlTest, RtiClearsIAndBWhateverWasPulled)
{
    // A pulled 0xFF would set every flag, but RTI drops B and I, and bit 5 has no flag.
    SetRam(0x1FD, 0xFF); // every flag and bit 5
    SetRam(0x1FE, 0x34);
    SetRam(0x1FF, 0x92);
    cpu.SP = 0xFC;
    Run(CODE, {0x40});
    EXPECT_EQ(0x9234, cpu.PC);
    EXPECT_EQ("NVDZC", Flags());
}

TEST_P(ExecutorControlTest, InterruptEntryDoesNothingWhileIIsSet)
{
    Poke(IRQ_VECTOR, {0x00, 0x95});
    cpu.PC = 0x8123;
    SetFlags("I");
    const CpuState before = cpu;
    chip.Per.TotalCycles = 100;
    Interrupt();
    ExpectSameRegisters(before, cpu);
    EXPECT_EQ(0x00, mem[0x1FF]);
    // A refused interrupt adds no cycles and pushes nothing.
    EXPECT_EQ(100u, chip.Per.TotalCycles);
}

// ---- stack ------------------------------------------------------------------------------

TEST_P(ExecutorControlTest, TxsSetsStackBaseAndLowestSpWhichPushesFollow)
{
    // TXS copies X into SP, LowestSP and StackBase and changes no flag.
    cpu.X = 0xFF;
    Run(CODE, {0x9A});
    EXPECT_EQ(0xFF, cpu.SP);
    EXPECT_EQ(0xFF, cpu.LowestSP);
    EXPECT_EQ(0xFF, cpu.StackBase);
    EXPECT_EQ("", Flags());

    Run(CODE, {0x48}); // PHA
    // PHA moves SP to 0xFE, and LowestSP follows it down.
    EXPECT_EQ(0xFE, cpu.LowestSP);
    Run(CODE, {0x68}); // PLA
    EXPECT_EQ(0xFF, cpu.SP);
    EXPECT_EQ(0xFE, cpu.LowestSP); // pulls do not raise it

    cpu.LowestSP = 0x10;
    cpu.SP = 0x80;
    Run(CODE, {0xDA}); // PHX
    // LowestSP keeps the minimum: the push to slot 0x80 stays above 0x10.
    EXPECT_EQ(0x10, cpu.LowestSP);

    // After reset LowestSP is 0, so pushes leave it alone until a TXS.
    cpu.LowestSP = 0;
    Run(CODE, {0x48});
    EXPECT_EQ(0, cpu.LowestSP);
}

TEST_P(ExecutorControlTest, TsxCopiesSpWithFlags)
{
    cpu.SP = 0x80;
    // 0x80 has bit 7 set, so TSX sets N and leaves Z clear.
    Run(CODE, {0xBA});
    EXPECT_EQ(0x80, cpu.X);
    EXPECT_EQ("N", Flags());
}

TEST_P(ExecutorControlTest, PushesStoreCommitAndWrapWithinThePage)
{
    cpu.A = 0xA7;
    cpu.SP = 0x05; // slot 0x105 is RAM byte 5, also seen at 0x85 and in the nibble views
    Run(CODE, {0x48});
    EXPECT_EQ(0xA7, mem[0x105]);
    EXPECT_EQ(0xA7, mem[0x1805]);
    EXPECT_EQ(0xA7, mem[0x85]);
    EXPECT_EQ(0x07, mem[0x805]);
    EXPECT_EQ(0x0A, mem[0x1005]);
    // WriteAddress reports the stack-page address 0x105 of the byte; PHA takes 3 cycles.
    EXPECT_EQ(0x105, cpu.WriteAddress);
    EXPECT_EQ(3u, cpu.InstructionCycles);

    cpu.X = 0x3B;
    cpu.SP = 0x00;
    // PHX at SP 0 writes 0x100, and SP wraps within 8 bits to 0xFF, so the stack never leaves page
    // 0x100.
    Run(CODE, {0xDA}); // PHX at the bottom of the page
    EXPECT_EQ(0x3B, mem[0x100]);
    EXPECT_EQ(0xFF, cpu.SP);
    // PLA first increments SP, wrapping 0xFF to 0x00, then reads 0x100; pulls take 4 cycles.
    Run(CODE, {0x68}); // PLA wraps back
    EXPECT_EQ(0x3B, cpu.A);
    EXPECT_EQ(0x00, cpu.SP);
    EXPECT_EQ(4u, cpu.InstructionCycles);
}

TEST_P(ExecutorControlTest, PhpPushesTheStoredFlagsAndPlpLoadsThemAll)
{
    SetFlags("BI");
    Run(CODE, {0x08});
    // 0x14 is B (bit 4) and I (bit 2): PHP stores B as it stands in the flags.
    EXPECT_EQ(0x14, mem[0x1FF]);
    SetFlags("NVBDIZC");
    Run(CODE, {0x08});
    EXPECT_EQ(0xDF, mem[0x1FE]); // bit 5 always 0

    SetRam(0x1FF, 0x20); // bit 5 alone: ignored
    SetRam(0x1FE, 0xFF);
    cpu.SP = 0xFD;
    Run(CODE, {0x28});
    EXPECT_EQ("NVBDIZC", Flags());
    Run(CODE, {0x28});
    EXPECT_EQ("", Flags());
    EXPECT_EQ(4u, cpu.InstructionCycles);
}

TEST_P(ExecutorControlTest, PlaAndPlxSetNAndZ)
{
    SetRam(0x1FF, 0x00);
    SetRam(0x1FE, 0x80);
    cpu.SP = 0xFD;
    cpu.A = 0x11;
    // With SP at 0xFD, PLA pulls 0x80 from 0x1FE and PLX then pulls 0x00 from 0x1FF.
    Run(CODE, {0x68});
    EXPECT_EQ(0x80, cpu.A);
    EXPECT_EQ("N", Flags());
    Run(CODE, {0xFA});
    EXPECT_EQ(0x00, cpu.X);
    EXPECT_EQ("Z", Flags());
}

TEST_P(ExecutorControlTest, OnlyTheDebugFormRecordsStackSlotKinds)
{
    // SLOT_JSR_LOW fills every slot as a marker that none of the pushes below writes, so any slot
    // left untouched still shows it.
    std::fill(std::begin(cpu.StackSlotKinds), std::end(cpu.StackSlotKinds), SLOT_JSR_LOW);
    cpu.X = 0xFF;
    Run(CODE, {0x9A}); // TXS
    Run(CODE, {0x48}); // PHA
    Run(CODE, {0xDA}); // PHX
    Run(CODE, {0x08}); // PHP
    // Both forms track LowestSP: three pushes from 0xFF take it to 0xFC.
    EXPECT_EQ(0xFC, cpu.LowestSP);
    const uint8_t expected = Debug() ? SLOT_PUSHED : SLOT_JSR_LOW;
    for (int slot : {0xFF, 0xFE, 0xFD}) EXPECT_EQ(expected, cpu.StackSlotKinds[slot]);
    // Slot 0xFC was never pushed, so it keeps the marker in both forms.
    EXPECT_EQ(SLOT_JSR_LOW, cpu.StackSlotKinds[0xFC]);
    // Pulls leave the kinds alone.
    Run(CODE, {0x68});
    EXPECT_EQ(expected, cpu.StackSlotKinds[0xFD]);
}

// Every TEST_P runs once per form; FormName turns the parameter into the Debug or Fast suffix of
// the test name.
INSTANTIATE_TEST_SUITE_P(BothForms, ExecutorControlTest,
                         ::testing::Values(ExecForm::Debug, ExecForm::Fast), FormName);

} // namespace
