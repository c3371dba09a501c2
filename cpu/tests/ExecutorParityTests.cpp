// The debug and fast executors, run from identical chips over the same programs, end in
// the same registers, flags, memory and cycle count. The programs make no access the
// debug form refuses: the debug run checks every write as the run control does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "chip/Chip.h"
#include "cpu/Executor.h"
#include "cpu/OpcodeTable.h"

namespace {

constexpr uint16_t CODE = 0x8000;
constexpr uint16_t HANDLER = 0xF000;

struct Program {
    std::vector<uint8_t> code; // at CODE
    std::vector<bool> interruptible; // by address: a point where an interrupt may come
};

// ---- a random straight-line program over RAM ----------------------------------------------

class ProgramMaker {
public:
    explicit ProgramMaker(uint32_t a_seed) : m_random(a_seed) {}

    Program Make(int a_groups)
    {
        for (int i = 0; i < a_groups; ++i) AddGroup();
        Layout();
        return m_program;
    }

private:
    // One instruction; a branch names the group it goes to.
    struct Item {
        uint8_t bytes[3];
        uint8_t length;
        int targetGroup = -1;
    };
    // A group is entered only at its start: a (zp) instruction and the stores that set up
    // its pointer stay together.
    std::vector<std::vector<Item>> m_groups;
    std::mt19937 m_random;
    Program m_program;

    uint32_t Below(uint32_t n) { return uint32_t(m_random() % n); }
    uint8_t AnyByte() { return uint8_t(m_random()); }
    uint8_t ZeroPageRam() { return uint8_t(0x80 + Below(0x80)); }

    // An address in one of the RAM views: zero page, stack page, nibble views, RAM.
    uint16_t RamAddress()
    {
        switch (Below(5)) {
        case 0: return uint16_t(0x80 + Below(0x80));
        case 1: return uint16_t(0x100 + Below(0x100));
        case 2: return uint16_t(0x800 + Below(RAM_SIZE));
        case 3: return uint16_t(0x1000 + Below(RAM_SIZE));
        default: return uint16_t(0x1800 + Below(RAM_SIZE));
        }
    }
    // A base whose every X offset stays in the same RAM view; most cross a page.
    uint16_t IndexedBase()
    {
        switch (Below(4)) {
        case 0: return 0x100;
        case 1: return uint16_t(0x800 + Below(RAM_SIZE - 0xFF));
        case 2: return uint16_t(0x1000 + Below(RAM_SIZE - 0xFF));
        default: return uint16_t(0x1800 + Below(RAM_SIZE - 0xFF));
        }
    }

    static Item Make(uint8_t op, uint8_t b1 = 0, uint8_t b2 = 0)
    {
        return Item{{op, b1, b2}, InstructionLengthTable[op]};
    }

    void AddGroup()
    {
        const int self = int(m_groups.size());
        std::vector<Item> group;
        const OpcodeInfo* info;
        do {
            info = &DefinedOpcodes[Below(DEFINED_OPCODE_COUNT)];
        } while (info->opcode == 0x00 || info->opcode == 0x20 || info->opcode == 0x40 ||
                 info->opcode == 0x60 || info->opcode == 0x4C || info->opcode == 0x6C);
        const uint8_t op = info->opcode;
        const int forward = self + 1 + int(Below(4));
        switch (info->mode) {
        case AddressingMode::Immediate: group.push_back(Make(op, AnyByte())); break;
        case AddressingMode::ZeroPage: group.push_back(Make(op, ZeroPageRam())); break;
        case AddressingMode::Absolute: {
            const uint16_t a = RamAddress();
            group.push_back(Make(op, uint8_t(a), uint8_t(a >> 8)));
            break;
        }
        case AddressingMode::AbsoluteX: {
            const uint16_t a = IndexedBase();
            group.push_back(Make(op, uint8_t(a), uint8_t(a >> 8)));
            break;
        }
        case AddressingMode::ZeroPageIndirect: {
            const uint8_t z = uint8_t(0x80 + Below(0x7F)); // z + 1 stays below 0x100
            const uint16_t target = RamAddress();
            group.push_back(Make(0xA2, uint8_t(target)));      // LDX #low
            group.push_back(Make(0x86, z));                    // STX z
            group.push_back(Make(0xA2, uint8_t(target >> 8))); // LDX #high
            group.push_back(Make(0x86, uint8_t(z + 1)));       // STX z + 1
            group.push_back(Make(op, z));
            break;
        }
        case AddressingMode::Relative: {
            Item branch = Make(op);
            branch.targetGroup = forward;
            group.push_back(branch);
            break;
        }
        case AddressingMode::ZeroPageRelative: {
            Item branch = Make(op, ZeroPageRam());
            branch.targetGroup = forward;
            group.push_back(branch);
            break;
        }
        default: group.push_back(Make(op)); break;
        }
        m_groups.push_back(group);
    }

    // Places the groups at CODE, closes the loop with JMP CODE and resolves the branches
    // (a branch past the last group goes to that JMP).
    void Layout()
    {
        std::vector<uint16_t> start;
        uint16_t at = CODE;
        for (const auto& group : m_groups) {
            start.push_back(at);
            for (const Item& item : group) at = uint16_t(at + item.length);
        }
        const uint16_t loop = at;
        m_program.interruptible.assign(CHIP_MEMORY_SIZE, false);
        at = CODE;
        for (const auto& group : m_groups) {
            m_program.interruptible[at] = true;
            for (Item item : group) {
                if (item.targetGroup >= 0) {
                    const uint16_t target = item.targetGroup < int(start.size())
                                                ? start[item.targetGroup]
                                                : loop;
                    const int offsetAt = at + item.length - 1;
                    const int offset = target - (offsetAt + 1);
                    EXPECT_TRUE(offset >= 0 && offset < 0x80);
                    item.bytes[item.length - 1] = uint8_t(offset);
                }
                for (int k = 0; k < item.length; ++k) m_program.code.push_back(item.bytes[k]);
                at = uint16_t(at + item.length);
            }
        }
        m_program.interruptible[loop] = true;
        m_program.code.insert(m_program.code.end(), {0x4C, uint8_t(CODE), uint8_t(CODE >> 8)});
    }
};

// ---- running -------------------------------------------------------------------------------

// An interrupt handler that keeps every register and the pointer cells of the program.
constexpr uint8_t kHandler[] = {
    0x48,             // PHA
    0xDA,             // PHX
    0xAD, 0x10, 0x19, // LDA 0x1910
    0x69, 0x01,       // ADC #1 (in whatever mode the program left)
    0x8D, 0x10, 0x19, // STA 0x1910
    0xFE, 0x00, 0x19, // INC 0x1900,X
    0xFA,             // PLX
    0x68,             // PLA
    0x40,             // RTI
};

std::unique_ptr<Chip> MakeChip(const std::vector<uint8_t>& a_code, uint32_t a_seed)
{
    auto chip = std::make_unique<Chip>();
    std::copy(a_code.begin(), a_code.end(), chip->ChipMemory + CODE);
    std::copy(std::begin(kHandler), std::end(kHandler), chip->ChipMemory + HANDLER);
    chip->ChipMemory[IRQ_VECTOR] = uint8_t(HANDLER);
    chip->ChipMemory[IRQ_VECTOR + 1] = uint8_t(HANDLER >> 8);
    std::mt19937 random(a_seed);
    for (uint32_t i = 0; i < RAM_SIZE; ++i) chip->WriteByte(RAM_BASE + i, uint8_t(random()));
    CpuState& cpu = chip->Cpu;
    cpu.A = 0x12;
    cpu.X = 0x34;
    cpu.SP = 0xFF;
    cpu.PC = CODE;
    cpu.N = cpu.V = cpu.B = cpu.D = cpu.I = cpu.Z = cpu.C = false;
    return chip;
}

struct RunTotals {
    uint64_t cycles = 0;
    int interrupts = 0;
};

// The instruction part of the machine step: execute, commit the write (checking it in the
// debug form), and every a_interruptEvery steps an interrupt where the program allows one.
template <bool Fast>
RunTotals RunSteps(Chip& a_chip, int a_steps, int a_interruptEvery,
                   const std::vector<bool>& a_interruptible)
{
    RunTotals totals;
    CpuState& cpu = a_chip.Cpu;
    for (int i = 1; i <= a_steps; ++i) {
        cpu.PreviousPC = cpu.PC;
        cpu.PC = Fast ? FastExecuteInstruction(a_chip, cpu.PC) : ExecuteInstruction(a_chip, cpu.PC);
        if (cpu.WriteAddress != -1) {
            a_chip.CommitWrite(uint32_t(cpu.WriteAddress));
            if (!Fast) a_chip.CheckAccess(uint32_t(cpu.WriteAddress), ACCESS_WRITE);
        }
        totals.cycles += cpu.InstructionCycles;
        if (a_interruptEvery > 0 && i % a_interruptEvery == 0 && !cpu.I &&
            a_interruptible[cpu.PC]) {
            Fast ? FastEnterInterrupt(a_chip) : EnterInterrupt(a_chip);
            ++totals.interrupts;
        }
    }
    return totals;
}

void ExpectSameMachine(const Chip& a_debug, const Chip& a_fast)
{
    const CpuState& d = a_debug.Cpu;
    const CpuState& f = a_fast.Cpu;
    EXPECT_EQ(d.A, f.A);
    EXPECT_EQ(d.X, f.X);
    EXPECT_EQ(d.SP, f.SP);
    EXPECT_EQ(d.PC, f.PC);
    EXPECT_EQ(d.StatusByte(), f.StatusByte());
    EXPECT_EQ(d.LowestSP, f.LowestSP);
    EXPECT_EQ(d.StackBase, f.StackBase);
    EXPECT_EQ(d.Opcode, f.Opcode);
    EXPECT_EQ(d.InstructionCycles, f.InstructionCycles);
    EXPECT_EQ(d.WriteAddress, f.WriteAddress);
    EXPECT_EQ(a_debug.Per.TotalCycles, a_fast.Per.TotalCycles);
    for (uint32_t a = 0; a < CHIP_MEMORY_SIZE; ++a) {
        if (a_debug.ChipMemory[a] != a_fast.ChipMemory[a]) {
            ADD_FAILURE() << "memory differs at " << std::hex << a;
            break;
        }
    }
}

TEST(ExecutorParity, RandomProgramsOverRamWithInterrupts)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const Program program = ProgramMaker(seed).Make(300);
        auto debug = MakeChip(program.code, seed);
        auto fast = MakeChip(program.code, seed);
        const int steps = 30000;
        RunTotals d, f;
        ASSERT_NO_THROW(d = RunSteps<false>(*debug, steps, 37, program.interruptible));
        ASSERT_NO_THROW(f = RunSteps<true>(*fast, steps, 37, program.interruptible));
        EXPECT_EQ(d.cycles, f.cycles);
        EXPECT_EQ(d.interrupts, f.interrupts);
        EXPECT_GT(d.interrupts, 0);
        ExpectSameMachine(*debug, *fast);
        // Only the debug form wrote slot kinds.
        const uint8_t* kinds = fast->Cpu.StackSlotKinds;
        EXPECT_TRUE(std::all_of(kinds, kinds + 256, [](uint8_t k) { return k == 0; }));
        const uint8_t* debugKinds = debug->Cpu.StackSlotKinds;
        EXPECT_TRUE(std::any_of(debugKinds, debugKinds + 256, [](uint8_t k) { return k != 0; }));
    }
}

// A decimal counter with a subroutine, BRK, JMP (abs) and interrupts.
TEST(ExecutorParity, SubroutinesBreaksAndIndirectJumps)
{
    std::vector<uint8_t> code(0x400, 0xEA);
    const auto put = [&](uint16_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), code.begin() + (at - CODE));
    };
    put(0x8000, {0xA2, 0xFF,       // LDX #0xFF
                 0x9A,             // TXS
                 0xF8,             // SED
                 0x58,             // CLI
                 0x18,             // 8005 loop: CLC
                 0xA5, 0x90,       // LDA 0x90
                 0x69, 0x01,       // ADC #1
                 0x85, 0x90,       // STA 0x90
                 0x90, 0x02,       // BCC +2
                 0xE6, 0x91,       // INC 0x91
                 0x20, 0x00, 0x82, // 8010: JSR 0x8200
                 0x00, 0xEA,       // BRK (the second byte is skipped)
                 0x6C, 0x20, 0x18}); // JMP (0x1820) -> 0x8005
    put(0x8200, {0xDA,             // PHX
                 0x38,             // SEC
                 0xA5, 0x90,       // LDA 0x90
                 0xE9, 0x07,       // SBC #7
                 0x9D, 0x00, 0x19, // STA 0x1900,X
                 0xCA,             // DEX
                 0x8F, 0x90, 0x02, // BBS0 0x90, +2
                 0x87, 0x92,       // SMB0 0x92
                 0xFA,             // PLX
                 0x60});           // RTS
    std::vector<bool> anywhere(CHIP_MEMORY_SIZE, true);
    auto debug = MakeChip(code, 7);
    auto fast = MakeChip(code, 7);
    for (Chip* chip : {debug.get(), fast.get()}) {
        chip->WriteByte(0x1820, 0x05);
        chip->WriteByte(0x1821, 0x80);
    }
    RunTotals d, f;
    ASSERT_NO_THROW(d = RunSteps<false>(*debug, 20000, 23, anywhere));
    ASSERT_NO_THROW(f = RunSteps<true>(*fast, 20000, 23, anywhere));
    EXPECT_EQ(d.cycles, f.cycles);
    EXPECT_GT(d.interrupts, 0);
    ExpectSameMachine(*debug, *fast);
    EXPECT_NE(0, debug->ChipMemory[0x91]); // the counter went round
}

TEST(ExecutorParity, BothFormsStopAtTheSameUndefinedOpcode)
{
    const std::vector<uint8_t> code = {0xA9, 0x05, 0x1A, 0x5A, 0xEA};
    auto debug = MakeChip(code, 1);
    auto fast = MakeChip(code, 1);
    const std::vector<bool> nowhere(CHIP_MEMORY_SIZE, false);
    EXPECT_THROW(RunSteps<false>(*debug, 5, 0, nowhere), BaseCpuException);
    EXPECT_THROW(RunSteps<true>(*fast, 5, 0, nowhere), BaseCpuException);
    EXPECT_EQ(0x8003, debug->Cpu.PC);
    ExpectSameMachine(*debug, *fast);
}

} // namespace
