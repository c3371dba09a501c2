// Watchpoints: their text form, where an access reaches a watched byte (views, nibble
// views, the bank window, registers by name), conditions on the value, the line that
// reports the stop, and which runs and writes they ignore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunControlFixture.h"
#include "cpu/Watchpoint.h"

namespace {

class WatchpointTest : public MachineFixture {
protected:
    WatchpointTest()
    {
        PowerOnAt(0x8000);
        for (uint32_t a = RAM_BASE; a < RAM_BASE + RAM_SIZE; ++a) chip.WriteByte(a, 0);
    }

    static bool Symbols(const std::string& name, int32_t& value)
    {
        if (name == "Ticks") {
            value = 0x1810;
            return true;
        }
        return false;
    }

    Watchpoint Parse(const char* text)
    {
        Watchpoint w;
        std::string error;
        EXPECT_TRUE(ParseWatchpoint(text, &Symbols, w, error)) << text << ": " << error;
        return w;
    }
    void Watch(const char* text) { breakPoints.AddWatchpoint(Parse(text)); }

    // One step of the instruction at 8000H (PC is set back there first).
    std::string StepAt8000(std::initializer_list<uint8_t> bytes)
    {
        Load(0x8000, bytes);
        chip.Cpu.PC = 0x8000;
        run.SingleStep();
        return run.WatchStop();
    }
    RunEnd RunUntil(uint16_t address, StepMode mode = StepMode::Debug)
    {
        return run.RunOnThisThread(RunOptions{mode, address, false, nullptr, nullptr});
    }
};

} // namespace

TEST_F(WatchpointTest, TheTextFormReadsRangesKindsBanksAndConditions)
{
    struct Case {
        const char* text;
        uint32_t first, last;
        uint8_t kind;
        int32_t bank;
        const char* condition;
        const char* normal; // Text()
    } const cases[] = {
        {"1800H", 0x1800, 0x1800, WATCH_WRITE, -1, "", "1800H:w"},
        {"1800H:180FH:w", 0x1800, 0x180F, WATCH_WRITE, -1, "", "1800H:180FH:w"},
        {"Ticks:r", 0x1810, 0x1810, WATCH_READ, -1, "", "1810H:r"},
        {"IER:w:value & 80H", 0x0E, 0x0E, WATCH_WRITE, -1, "value & 80H", "000EH:w:value & 80H"},
        {"tmr0l:RW", 0x10, 0x10, WATCH_ACCESS, -1, "", "0010H:rw"},
        {"4000H@3:47FFH:rw", 0x4000, 0x47FF, WATCH_ACCESS, 3, "", "4000H@3:47FFH:rw"},
        {"1800H:value == 0", 0x1800, 0x1800, WATCH_WRITE, -1, "value == 0", "1800H:w:value == 0"},
        {"Ticks+1:Ticks+2:r:A == 1", 0x1811, 0x1812, WATCH_READ, -1, "A == 1", "1811H:1812H:r:A == 1"},
    };
    for (const Case& c : cases) {
        const Watchpoint w = Parse(c.text);
        EXPECT_EQ(w.first, c.first) << c.text;
        EXPECT_EQ(w.last, c.last) << c.text;
        EXPECT_EQ(w.kind, c.kind) << c.text;
        EXPECT_EQ(w.bank, c.bank) << c.text;
        EXPECT_EQ(w.condition.Text(), c.condition) << c.text;
        EXPECT_EQ(w.Text(), c.normal) << c.text;
        EXPECT_EQ(Parse(w.Text().c_str()).Text(), c.normal) << c.text; // read back the same
    }
}

TEST_F(WatchpointTest, BadTextsAreRefusedWithTheReason)
{
    struct Case {
        const char* text;
        const char* error;
    } const cases[] = {
        {"lop", "Address: unknown symbol 'lop' at 0"},
        {"1900H:1800H", "To: 1800H is before 1900H"},
        {"10000H", "Address: outside 0000H-FFFFH"},
        {"4000H@16", "Bank: not a bank (0-15)"},
        {"1800H:w:value ==", "Condition: a value is missing at 8"},
        {"1800H:w:A", ""}, // a plain condition is fine
    };
    for (const Case& c : cases) {
        Watchpoint w;
        std::string error;
        EXPECT_EQ(ParseWatchpoint(c.text, &Symbols, w, error), c.error[0] == '\0') << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(WatchpointTest, AWriteStopsWithTheInstructionTheAddressAndOldAndNewValues)
{
    Watch("1800H");
    chip.WriteByte(0x1800, 0x00);
    // LDA #2AH; STA 1800H; NOP
    Load(0x8000, {0xA9, 0x2A, 0x8D, 0x00, 0x18, 0xEA});
    EXPECT_EQ(RunUntil(0x8006), RunEnd::Watchpoint);
    EXPECT_EQ(chip.Cpu.PC, 0x8005); // after the instruction that wrote
    EXPECT_EQ(run.WatchStop(), "Write 1800H: 00H -> 2AH by 8002H STA 1800H");
    // Going on, nothing else writes there.
    EXPECT_EQ(RunUntil(0x8006), RunEnd::RunToAddress);
    EXPECT_EQ(run.WatchStop(), "");
}

TEST_F(WatchpointTest, RegistersAreWatchedByNameForReadsAndWrites)
{
    Watch("IER:rw");
    chip.WriteByte(REG_IER, 0x06); // bits 7 and 3 of IER read 1
    EXPECT_EQ(StepAt8000({0xA5, 0x0E}), "Read 000EH: 8EH by 8000H LDA IER");
    EXPECT_EQ(StepAt8000({0xA9, 0x11}), ""); // LDA #11H
    // The new value is what the register reads after the write.
    EXPECT_EQ(StepAt8000({0x85, 0x0E}), "Write 000EH: 8EH -> 99H by 8000H STA IER");
    EXPECT_EQ(StepAt8000({0xA5, 0x0F}), ""); // ISR is not watched
}

// Whether a write through one address reaches a watched one is checked against the memory
// map itself: a write reaches a byte when writing 00H and then FFH through the address
// changes that byte.
TEST_F(WatchpointTest, AWriteThroughAnyViewReachesTheWatchedByteAsTheMemoryMapDoes)
{
    const uint16_t addresses[] = {0x0085, 0x0105, 0x0805, 0x1005, 0x1805, 0x1806, 0x0180,
                                  0x0880, 0x1080, 0x1880, 0x0B7F, 0x137F, 0x1B7F};
    auto model = std::make_unique<Chip>();
    auto reaches = [&](uint16_t through, uint16_t watched) {
        model->WriteByte(through, 0x00);
        const uint8_t before = model->ChipMemory[watched];
        model->WriteByte(through, 0xFF);
        return model->ChipMemory[watched] != before;
    };
    for (uint16_t watched : addresses) {
        Watchpoint w;
        w.first = w.last = watched;
        breakPoints.SetWatchpoints({w});
        for (uint16_t through : addresses) {
            chip.WriteByte(through, 0x00);
            chip.Cpu.A = 0xFF;
            const std::string line = StepAt8000({0x8D, uint8_t(through), uint8_t(through >> 8)}); // STA
            EXPECT_EQ(!line.empty(), reaches(through, watched))
                << std::hex << "watch " << watched << " write " << through << ": " << line;
        }
    }
}

TEST_F(WatchpointTest, NibbleViewWritesShowTheViewsOldAndNewValues)
{
    Watch("1923H");
    chip.WriteByte(0x1923, 0xA5);
    chip.Cpu.A = 0x3C;
    EXPECT_EQ(StepAt8000({0x8D, 0x23, 0x09}), "Write 0923H: 05H -> 0CH by 8000H STA 0923H");
    EXPECT_EQ(chip.ChipMemory[0x1923], 0xAC);
    chip.Cpu.A = 0x07;
    EXPECT_EQ(StepAt8000({0x8D, 0x23, 0x11}), "Write 1123H: 0AH -> 07H by 8000H STA 1123H");
    EXPECT_EQ(chip.ChipMemory[0x1923], 0x7C);
}

TEST_F(WatchpointTest, ABankWatchFiresOnlyWhileItsBankIsInTheWindow)
{
    Watch("4000H@3:r");
    chip.ProgramImage[3 * BANK_SIZE] = 0x33;
    chip.ProgramImage[2 * BANK_SIZE] = 0x22;
    chip.WriteByte(REG_BANK, 2);
    EXPECT_EQ(StepAt8000({0xAD, 0x00, 0x40}), ""); // LDA 4000H
    EXPECT_EQ(chip.Cpu.A, 0x22);
    chip.WriteByte(REG_BANK, 3);
    EXPECT_EQ(StepAt8000({0xAD, 0x00, 0x40}), "Read 4000H: 33H by 8000H LDA 4000H");
    // Without a bank the watch fires in any bank.
    breakPoints.SetWatchpoints({Parse("4000H:r")});
    chip.WriteByte(REG_BANK, 2);
    EXPECT_EQ(StepAt8000({0xAD, 0x00, 0x40}), "Read 4000H: 22H by 8000H LDA 4000H");
}

TEST_F(WatchpointTest, AConditionOnTheValueDecidesWhichWritesStop)
{
    struct Case {
        const char* condition;
        uint8_t value;
        bool stops;
    } const cases[] = {
        {"value == 0", 0, true}, {"value == 0", 5, false}, {"value & 80H", 0x80, true},
        {"value & 80H", 0x7F, false}, {"value > A", 5, false}, // A is the value stored
    };
    for (const Case& c : cases) {
        breakPoints.SetWatchpoints({Parse((std::string("1800H:w:") + c.condition).c_str())});
        chip.Cpu.A = c.value;
        EXPECT_EQ(!StepAt8000({0x8D, 0x00, 0x18}).empty(), c.stops) << c.condition << " " << int(c.value);
    }
}

TEST_F(WatchpointTest, PushesAndInterruptEntriesAreWritesToo)
{
    Watch("01F0H:01FFH:w");
    chip.Cpu.SP = 0xFF;
    chip.Cpu.A = 0x42;
    EXPECT_EQ(StepAt8000({0x48}), "Write 01FFH: 00H -> 42H by 8000H PHA");

    // The interrupt entry after an instruction pushes the return address and status.
    chip.Cpu.I = false;
    chip.ChipMemory[REG_IER] = IRQ_TIMER0;
    chip.ChipMemory[REG_ISR] = IRQ_TIMER0;
    const std::string line = StepAt8000({0xEA});
    EXPECT_EQ(line.rfind("Write 01FEH: 00H -> 80H by the interrupt entry at 8001H", 0), 0u) << line;
}

TEST_F(WatchpointTest, DebuggerEditsAndTheFreeRunNeverFire)
{
    Watch("1800H:rw");
    // INC 1800H; JMP 8000H
    Load(0x8000, {0xEE, 0x00, 0x18, 0x4C, 0x00, 0x80});
    chip.WriteByte(0x1800, 0x55); // the memory view's edit
    chip.WriteByte(0x0080, 0x56); // through the zero page view
    EXPECT_EQ(run.RunOnThisThread(RunOptions{StepMode::Free, -1, false, nullptr, nullptr, 500}), RunEnd::CycleLimit);
    EXPECT_EQ(run.WatchStop(), "");
    chip.Cpu.PC = 0x8000;
    chip.WriteByte(0x1800, 0x10);
    EXPECT_EQ(run.RunOnThisThread(RunOptions{StepMode::Debug, -1, false, nullptr, nullptr, 500}), RunEnd::Watchpoint);
    // A read-modify-write reads first: the read is the first access that stops.
    EXPECT_EQ(run.WatchStop(), "Read 1800H: 10H by 8000H INC 1800H");
}

TEST_F(WatchpointTest, DisabledWatchpointsAndRemovedOnesAreGone)
{
    Watchpoint w = Parse("1800H");
    w.enabled = false;
    breakPoints.AddWatchpoint(w);
    EXPECT_FALSE(breakPoints.HasEnabledWatchpoints());
    EXPECT_EQ(StepAt8000({0x8D, 0x00, 0x18}), "");
    w.enabled = true;
    ASSERT_TRUE(breakPoints.ReplaceWatchpoint(0, w));
    EXPECT_NE(StepAt8000({0x8D, 0x00, 0x18}), "");
    ASSERT_TRUE(breakPoints.RemoveWatchpoint(0));
    EXPECT_FALSE(breakPoints.RemoveWatchpoint(0));
    EXPECT_EQ(StepAt8000({0x8D, 0x00, 0x18}), "");
}

TEST_F(WatchpointTest, AChangeDuringARunTakesEffectAndTheRunStops)
{
    // loop: STA 1800H; JMP loop
    Load(0x8000, {0x8D, 0x00, 0x18, 0x4C, 0x00, 0x80});
    ASSERT_TRUE(run.StartRun(-1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Watch("1800H");
    ASSERT_TRUE(WaitForRunEnds());
    EXPECT_EQ(run.LastRunEnd(), RunEnd::Watchpoint);
    EXPECT_EQ(run.WatchStop().rfind("Write 1800H: ", 0), 0u) << run.WatchStop();
}
