// Executor: data operations, addressing modes, cycle extras, undefined opcodes and
// refused reads. Each test runs in both executor forms unless it is about a difference.
#include <algorithm>
#include <string>
#include <vector>

#include "cpu/OpcodeTable.h"
#include "cpu/tests/ExecutorFixture.h"

namespace {

constexpr uint16_t CODE = 0x8000;

// ---- undefined opcodes ------------------------------------------------------------------

TEST_P(ExecutorTest, UndefinedOpcodeFailsBeforeAnyChange)
{
    for (uint8_t op : {0x02, 0x5A, 0xCB, 0x9C, 0x04, 0xB6}) {
        SCOPED_TRACE(op);
        Poke(CODE, {op, 0x85, 0x12});
        cpu.A = 0x11;
        cpu.X = 0x22;
        cpu.PC = CODE;
        SetFlags("NC");
        const CpuState before = cpu;
        std::vector<uint8_t> memBefore(mem, mem + CHIP_MEMORY_SIZE);
        try {
            Step(CODE);
            ADD_FAILURE() << "no exception";
        } catch (const BaseCpuException& e) {
            EXPECT_EQ(INVALID_OPCODE, e.code);
        }
        ExpectSameRegisters(before, cpu);
        EXPECT_EQ(CODE, cpu.PC);
        EXPECT_TRUE(std::equal(memBefore.begin(), memBefore.end(), mem));
    }
}

TEST_P(ExecutorTest, EveryOpcodeFailsExactlyWhenItsLengthIsZero)
{
    int undefined = 0;
    for (uint32_t op = 0; op < OPCODE_COUNT; ++op) {
        SCOPED_TRACE(op);
        // Operands 0x90 0x18: zero-page RAM and RAM page 0x18, readable in both forms.
        Poke(CODE, {uint8_t(op), 0x90, 0x18});
        SetRam(0x90, 0x00); // (zp) pointer: 0x1800
        SetRam(0x91, 0x18);
        cpu.SP = 0xFF;
        cpu.X = 0;
        bool threw = false;
        try {
            Step(CODE);
        } catch (const BaseCpuException& e) {
            EXPECT_EQ(INVALID_OPCODE, e.code);
            threw = true;
        }
        EXPECT_EQ(InstructionLengthTable[op] == 0, threw);
        undefined += threw;
    }
    EXPECT_EQ(int(OPCODE_COUNT - DEFINED_OPCODE_COUNT), undefined);
}

// ---- BIT ------------------------------------------------------------------------------------

struct BitCase {
    uint8_t opcode;
    uint8_t a, m;
    const char* flags; // after
};

TEST_P(ExecutorTest, BitTakesNAndZFromAAndMemoryAndVFromMemory)
{
    // Operand places: #imm; zp 0x90; abs 0x1810; abs,X 0x1800 + 0x10.
    const BitCase cases[] = {
        {0x89, 0x80, 0x40, "VZ"}, // N from A AND m (0), not from m
        {0x89, 0x80, 0xC0, "NV"},
        {0x24, 0x01, 0x80, "Z"},  // bit 7 of m alone does not set N
        {0x2C, 0xFF, 0xC0, "NV"},
        {0x3C, 0x0F, 0x70, "VZ"},
        {0x2C, 0x81, 0x01, ""},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.opcode);
        SetRam(0x1810, c.m);
        cpu.A = c.a;
        cpu.X = 0x10;
        SetFlags("NVZ");
        switch (c.opcode) {
        case 0x89: Run(CODE, {0x89, c.m}); break;
        case 0x24: Run(CODE, {0x24, 0x90}); break; // zp 0x90 is RAM byte 0x10
        case 0x2C: Run(CODE, {0x2C, 0x10, 0x18}); break;
        case 0x3C: Run(CODE, {0x3C, 0x00, 0x18}); break;
        }
        EXPECT_EQ(c.flags, Flags());
        EXPECT_EQ(c.a, cpu.A);
        EXPECT_EQ(uint32_t(CycleTable[c.opcode]), cpu.InstructionCycles);
    }
}

// ---- ADC and SBC ------------------------------------------------------------------------

struct ArithCase {
    uint8_t opcode; // 0x69 ADC #, 0xE9 SBC #
    const char* flagsIn;
    uint8_t a, m;
    uint8_t result;
    const char* flagsOut; // V is checked only where the case names it
    bool checkV;
    uint32_t cycles;
};

TEST_P(ExecutorTest, AdcAndSbcInBinaryAndDecimalMode)
{
    const ArithCase cases[] = {
        // decimal ADC: V = 0, one extra cycle
        {0x69, "D", 0x58, 0x46, 0x04, "DC", true, 3},
        {0x69, "D", 0x99, 0x01, 0x00, "DZC", true, 3},
        {0x69, "DC", 0x12, 0x34, 0x47, "D", true, 3},
        {0x69, "D", 0x09, 0x01, 0x10, "D", true, 3},   // low digit above 9
        {0x69, "D", 0x08, 0x08, 0x16, "D", true, 3},   // half carry with a digit <= 9
        {0x69, "D", 0x50, 0x50, 0x00, "DZC", true, 3}, // high digit above 9
        {0x69, "DV", 0x79, 0x00, 0x79, "D", true, 3},  // V cleared
        // decimal SBC (V is left to the implementation)
        {0xE9, "DC", 0x46, 0x12, 0x34, "DC", false, 3},
        {0xE9, "DC", 0x12, 0x21, 0x91, "ND", false, 3},
        {0xE9, "DC", 0x10, 0x01, 0x09, "DC", false, 3},
        {0xE9, "DC", 0x00, 0x01, 0x99, "ND", false, 3},
        {0xE9, "D", 0x50, 0x25, 0x24, "DC", false, 3}, // borrow in
        {0xE9, "DC", 0x25, 0x25, 0x00, "DZC", false, 3},
        // binary
        {0x69, "", 0x50, 0x50, 0xA0, "NV", true, 2},
        {0x69, "", 0xFF, 0x01, 0x00, "ZC", true, 2},
        {0x69, "C", 0x7F, 0x00, 0x80, "NV", true, 2},
        {0x69, "C", 0x80, 0xFF, 0x80, "NC", true, 2},
        {0x69, "", 0x80, 0x80, 0x00, "VZC", true, 2},
        {0xE9, "C", 0x50, 0xB0, 0xA0, "NV", true, 2},
        {0xE9, "", 0x05, 0x03, 0x01, "C", true, 2},
        {0xE9, "", 0x00, 0x00, 0xFF, "N", true, 2},
        {0xE9, "C", 0x80, 0x01, 0x7F, "VC", true, 2},
    };
    for (const ArithCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.opcode) << " " << int(c.a) << " "
                                        << int(c.m) << " " << c.flagsIn);
        SetFlags(c.flagsIn);
        cpu.A = c.a;
        Run(CODE, {c.opcode, c.m});
        EXPECT_EQ(c.result, cpu.A);
        std::string flags = Flags();
        std::string expected = c.flagsOut;
        if (!c.checkV) {
            std::erase(flags, 'V');
            std::erase(expected, 'V');
        }
        EXPECT_EQ(expected, flags);
        EXPECT_EQ(c.cycles, cpu.InstructionCycles);
    }
}

// ---- abs,X page crossing ---------------------------------------------------------------

struct IndexedCase {
    uint8_t opcode;
    uint16_t base;
    uint8_t x;
    bool decimal;
    uint16_t ea;
    uint32_t cycles;
};

TEST_P(ExecutorTest, AbsXCostsOneMoreWhenThePageChangesForEveryAbsXInstruction)
{
    const IndexedCase cases[] = {
        {0xBD, 0x1234, 0xF0, false, 0x1324, 5}, // LDA
        {0xBD, 0x1234, 0x10, false, 0x1244, 4},
        {0xBD, 0xFFF8, 0x10, false, 0x0008, 5}, // wraps to 0x0008
        {0x9D, 0x18F0, 0x20, false, 0x1910, 6}, // STA
        {0x9D, 0x1800, 0x10, false, 0x1810, 5},
        {0x9E, 0x18F0, 0x20, false, 0x1910, 6}, // STZ
        {0x1E, 0x18F0, 0x20, false, 0x1910, 8}, // ASL
        {0xFE, 0x1800, 0x01, false, 0x1801, 7}, // INC
        {0x3C, 0x18F0, 0x20, false, 0x1910, 5}, // BIT
        {0xDD, 0x18FF, 0x01, false, 0x1900, 5}, // CMP
        {0x7D, 0x18F0, 0x20, true, 0x1910, 6},  // ADC, decimal
        {0xFD, 0x1800, 0x01, true, 0x1801, 5},  // SBC, decimal
        {0x5E, 0x1880, 0x7F, false, 0x18FF, 7}, // LSR, last byte of the page
    };
    for (const IndexedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.opcode) << " " << c.base << ",X "
                                        << int(c.x));
        mem[c.ea] = 0x5A;
        cpu.X = c.x;
        cpu.A = 0;
        SetFlags(c.decimal ? "D" : "");
        Run(CODE, {c.opcode, uint8_t(c.base), uint8_t(c.base >> 8)});
        EXPECT_EQ(c.cycles, cpu.InstructionCycles);
        EXPECT_EQ(CODE + 3, cpu.PC);
        const AddressingMode mode = AddressingModeTable[c.opcode];
        ASSERT_EQ(AddressingMode::AbsoluteX, mode);
        if (c.opcode == 0xBD) {
            EXPECT_EQ(0x5A, cpu.A);
        }
        const bool stores = c.opcode == 0x9D || c.opcode == 0x9E || c.opcode == 0x1E ||
                            c.opcode == 0xFE || c.opcode == 0x5E;
        EXPECT_EQ(stores ? int32_t(c.ea) : -1, cpu.WriteAddress);
    }
}

// ---- (zp) and JMP (abs) ------------------------------------------------------------------

TEST_P(ExecutorTest, ZeroPageIndirectReadsItsPointerAsData)
{
    SetRam(0x80, 0x00);
    SetRam(0x81, 0x18);
    SetRam(0x1810, 0x00);
    mem[0x1800] = 0x77;
    Run(CODE, {0xB2, 0x80});
    EXPECT_EQ(0x77, cpu.A);
    EXPECT_EQ(5u, cpu.InstructionCycles);

    cpu.A = 0x3C;
    Run(CODE, {0x92, 0x80}); // STA (0x80)
    EXPECT_EQ(0x3C, mem[0x1800]);
    EXPECT_EQ(0x1800, cpu.WriteAddress);
}

TEST_P(ExecutorTest, ZeroPageIndirectHighPointerByteWrapsToAddressZero)
{
    SetRam(0xFF, 0x10);
    mem[0x0000] = 0x18; // register TEST: no memory for the program
    mem[0x1810] = 0x42;
    cpu.A = 0x99;
    SetFlags("N");
    if (Debug()) {
        try {
            Run(CODE, {0xB2, 0xFF});
            ADD_FAILURE() << "no exception";
        } catch (const CpuMemoryAccException& e) {
            EXPECT_EQ(0u, e.rights);
            EXPECT_EQ(ACCESS_READ, e.kind);
            EXPECT_EQ(0x0000u, e.address);
        }
        EXPECT_EQ(0x99, cpu.A);
        EXPECT_EQ("N", Flags());
    } else {
        Run(CODE, {0xB2, 0xFF});
        EXPECT_EQ(0x42, cpu.A);
    }
}

TEST_P(ExecutorTest, JumpIndirectDoesNotWrapWithinThePage)
{
    mem[0x18FF] = 0x34;
    mem[0x1900] = 0x12;
    mem[0x1800] = 0x56;
    Run(CODE, {0x6C, 0xFF, 0x18});
    EXPECT_EQ(0x1234, cpu.PC);
    EXPECT_EQ(6u, cpu.InstructionCycles);

    // The pointer's high byte past 0xFFFF comes from 0x0000, unchecked in both forms.
    mem[0xFFFF] = 0x78;
    mem[0x0000] = 0x9A;
    Run(CODE, {0x6C, 0xFF, 0xFF});
    EXPECT_EQ(0x9A78, cpu.PC);
}

TEST_P(ExecutorTest, OperandBytesPastTheTopWrapToAddressZero)
{
    mem[0x1810] = 0x66;
    Poke(0xFFFE, {0xAD, 0x10}); // LDA 0x1810, its high operand byte at 0x0000
    mem[0x0000] = 0x18;
    Step(0xFFFE);
    EXPECT_EQ(0x66, cpu.A);
    EXPECT_EQ(0x0001, cpu.PC);

    Poke(0xFFFF, {0xA9}); // LDA #
    mem[0x0000] = 0x21;
    Step(0xFFFF);
    EXPECT_EQ(0x21, cpu.A);
    EXPECT_EQ(0x0001, cpu.PC);
}

// ---- one-instruction semantics ------------------------------------------------------------

struct OpCase {
    std::vector<uint8_t> code;
    uint8_t a, x;
    const char* flagsIn;
    uint8_t aOut, xOut;
    const char* flagsOut;
};

TEST_P(ExecutorTest, RegisterAndFlagOperations)
{
    const OpCase cases[] = {
        {{0xA9, 0x00}, 0x55, 0, "N", 0x00, 0, "Z"},           // LDA #
        {{0xA2, 0x80}, 0, 0x01, "Z", 0, 0x80, "N"},           // LDX #
        {{0x09, 0x80}, 0x01, 0, "", 0x81, 0, "N"},            // ORA #
        {{0x29, 0x0F}, 0xF0, 0, "N", 0x00, 0, "Z"},           // AND #
        {{0x49, 0xFF}, 0xFF, 0, "", 0x00, 0, "Z"},            // EOR #
        {{0xC9, 0x10}, 0x10, 0, "N", 0x10, 0, "ZC"},          // CMP # equal
        {{0xC9, 0x10}, 0x0F, 0, "C", 0x0F, 0, "N"},           // CMP # below
        {{0xC9, 0x10}, 0x20, 0, "", 0x20, 0, "C"},            // CMP # above
        {{0xE0, 0x80}, 0, 0x7F, "C", 0, 0x7F, "N"},           // CPX #
        {{0x0A}, 0x81, 0, "", 0x02, 0, "C"},                  // ASL A
        {{0x4A}, 0x01, 0, "N", 0x00, 0, "ZC"},                // LSR A
        {{0x2A}, 0x80, 0, "C", 0x01, 0, "C"},                 // ROL A
        {{0x2A}, 0x40, 0, "", 0x80, 0, "N"},                  // ROL A
        {{0x6A}, 0x01, 0, "C", 0x80, 0, "NC"},                // ROR A
        {{0x6A}, 0x02, 0, "", 0x01, 0, ""},                   // ROR A
        {{0x1A}, 0xFF, 0, "N", 0x00, 0, "Z"},                 // INC A
        {{0x3A}, 0x00, 0, "Z", 0xFF, 0, "N"},                 // DEC A
        {{0xE8}, 0, 0x7F, "", 0, 0x80, "N"},                  // INX
        {{0xCA}, 0, 0x01, "", 0, 0x00, "Z"},                  // DEX
        {{0xAA}, 0x80, 0x00, "Z", 0x80, 0x80, "N"},           // TAX
        {{0x8A}, 0x05, 0x00, "", 0x00, 0x00, "Z"},            // TXA
        {{0x18}, 0, 0, "NVBDIZC", 0, 0, "NVBDIZ"},            // CLC
        {{0x38}, 0, 0, "", 0, 0, "C"},                        // SEC
        {{0x58}, 0, 0, "NVBDIZC", 0, 0, "NVBDZC"},            // CLI
        {{0x78}, 0, 0, "", 0, 0, "I"},                        // SEI
        {{0xB8}, 0, 0, "NVBDIZC", 0, 0, "NBDIZC"},            // CLV
        {{0xD8}, 0, 0, "NVBDIZC", 0, 0, "NVBIZC"},            // CLD
        {{0xF8}, 0, 0, "", 0, 0, "D"},                        // SED
        {{0xEA}, 0x12, 0x34, "NVBDIZC", 0x12, 0x34, "NVBDIZC"}, // NOP
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.code[0]));
        std::copy(c.code.begin(), c.code.end(), mem + CODE);
        cpu.A = c.a;
        cpu.X = c.x;
        SetFlags(c.flagsIn);
        Step(CODE);
        EXPECT_EQ(c.aOut, cpu.A);
        EXPECT_EQ(c.xOut, cpu.X);
        EXPECT_EQ(c.flagsOut, Flags());
        EXPECT_EQ(uint16_t(CODE + c.code.size()), cpu.PC);
        EXPECT_EQ(c.code[0], cpu.Opcode);
        EXPECT_EQ(uint32_t(CycleTable[c.code[0]]), cpu.InstructionCycles);
        EXPECT_EQ(-1, cpu.WriteAddress);
    }
}

struct ModifyCase {
    std::vector<uint8_t> code; // zp 0x90 (RAM 0x1810) or abs 0x1810
    uint8_t before;
    const char* flagsIn;
    uint8_t after;
    const char* flagsOut;
};

TEST_P(ExecutorTest, ReadModifyWriteStoresTheResultRaw)
{
    const ModifyCase cases[] = {
        {{0x06, 0x90}, 0x81, "", 0x02, "C"},        // ASL zp
        {{0x0E, 0x10, 0x18}, 0x40, "", 0x80, "N"},  // ASL abs
        {{0x26, 0x90}, 0x80, "C", 0x01, "C"},       // ROL zp
        {{0x2E, 0x10, 0x18}, 0x00, "", 0x00, "Z"},  // ROL abs
        {{0x46, 0x90}, 0x03, "N", 0x01, "C"},       // LSR zp
        {{0x4E, 0x10, 0x18}, 0x80, "", 0x40, ""},   // LSR abs
        {{0x66, 0x90}, 0x00, "C", 0x80, "N"},       // ROR zp
        {{0x6E, 0x10, 0x18}, 0x01, "", 0x00, "ZC"}, // ROR abs
        {{0xE6, 0x90}, 0xFF, "", 0x00, "Z"},        // INC zp
        {{0xEE, 0x10, 0x18}, 0x7F, "", 0x80, "N"},  // INC abs
        {{0xC6, 0x90}, 0x01, "N", 0x00, "Z"},       // DEC zp
        {{0xCE, 0x10, 0x18}, 0x00, "", 0xFF, "N"},  // DEC abs
        {{0x07, 0x90}, 0xFF, "NZC", 0xFE, "NZC"},   // RMB0: flags untouched
        {{0x77, 0x90}, 0xFF, "", 0x7F, ""},         // RMB7
        {{0x87, 0x90}, 0x00, "", 0x01, ""},         // SMB0
        {{0xF7, 0x90}, 0x00, "Z", 0x80, "Z"},       // SMB7
        {{0xB7, 0x90}, 0x00, "", 0x08, ""},         // SMB3
    };
    for (const ModifyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.code[0]));
        SetRam(0x1810, c.before);
        std::copy(c.code.begin(), c.code.end(), mem + CODE);
        SetFlags(c.flagsIn);
        Step(CODE);
        const uint16_t ea = c.code.size() == 2 ? 0x90 : 0x1810;
        EXPECT_EQ(c.after, mem[ea]);
        EXPECT_EQ(ea, cpu.WriteAddress);
        EXPECT_EQ(c.flagsOut, Flags());
        EXPECT_EQ(uint32_t(CycleTable[c.code[0]]), cpu.InstructionCycles);
    }
}

TEST_P(ExecutorTest, StoresAreRawAndLeaveTheCommitToTheCaller)
{
    cpu.A = 0xA5;
    cpu.X = 0x3C;
    Run(CODE, {0x85, 0x85}); // STA 0x85
    EXPECT_EQ(0xA5, mem[0x85]);
    EXPECT_EQ(0x00, mem[0x1805]); // not committed yet
    EXPECT_EQ(0x85, cpu.WriteAddress);
    EXPECT_EQ(3u, cpu.InstructionCycles);

    Run(CODE, {0x8E, 0x20, 0x18}); // STX 0x1820
    EXPECT_EQ(0x3C, mem[0x1820]);
    EXPECT_EQ(0x1820, cpu.WriteAddress);

    mem[0x86] = 0x77;
    Run(CODE, {0x64, 0x86}); // STZ 0x86
    EXPECT_EQ(0x00, mem[0x86]);
    EXPECT_EQ(0x86, cpu.WriteAddress);

    // Written where the program points, even into ROM: refusing it is the caller's job.
    Run(CODE, {0x8D, 0x00, 0x90});
    EXPECT_EQ(0xA5, mem[0x9000]);
    EXPECT_EQ(0x9000, cpu.WriteAddress);
}

// ---- refused reads ------------------------------------------------------------------------

struct RefusedCase {
    std::vector<uint8_t> code;
    uint32_t address; // the refused read
};

TEST_P(ExecutorTest, RefusedReadAbandonsTheInstruction)
{
    const RefusedCase cases[] = {
        {{0xAD, 0x26, 0x00}, 0x0026}, // LDA 0x0026
        {{0x6D, 0x00, 0x03}, 0x0300}, // ADC 0x0300
        {{0xE6, 0x50}, 0x0050},       // INC 0x50
        {{0x0F, 0x00, 0x10}, 0x0000}, // BBR0 0x00
        {{0xBD, 0x7F, 0x1B}, 0x1B80}, // LDA 0x1B7F,X with X = 1
        {{0x2C, 0x80, 0xFF}, 0xFF80}, // BIT 0xFF80
        {{0xFE, 0xFF, 0x1B}, 0x1C00}, // INC 0x1BFF,X: page crossed, still abandoned
        {{0xB2, 0x7F}, 0x007F},       // LDA (0x7F): pointer low byte
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.code[0]));
        std::copy(c.code.begin(), c.code.end(), mem + CODE);
        mem[c.address] = 0x33;
        cpu.A = 0x44;
        cpu.X = 0x01;
        cpu.PC = CODE;
        SetFlags("DC");
        const CpuState before = cpu;
        std::vector<uint8_t> memBefore(mem, mem + CHIP_MEMORY_SIZE);
        if (Debug()) {
            try {
                Step(CODE);
                ADD_FAILURE() << "no exception";
            } catch (const CpuMemoryAccException& e) {
                EXPECT_EQ(0u, e.rights);
                EXPECT_EQ(ACCESS_READ, e.kind);
                EXPECT_EQ(c.address, e.address);
            }
            ExpectSameRegisters(before, cpu);
            EXPECT_EQ(-1, cpu.WriteAddress);
            EXPECT_EQ(uint32_t(CycleTable[c.code[0]]), cpu.InstructionCycles);
            EXPECT_TRUE(std::equal(memBefore.begin(), memBefore.end(), mem));
        } else {
            // The fast form reads whatever the byte holds and carries on.
            EXPECT_NO_THROW(Step(CODE));
            EXPECT_NE(CODE, cpu.PC);
        }
    }
}

TEST_P(ExecutorTest, FastFormLoadsAnUnmappedByte)
{
    mem[0x0026] = 0x5C;
    if (Debug()) {
        EXPECT_THROW(Run(CODE, {0xAD, 0x26, 0x00}), CpuMemoryAccException);
    } else {
        Run(CODE, {0xAD, 0x26, 0x00});
        EXPECT_EQ(0x5C, cpu.A);
        EXPECT_EQ(CODE + 3, cpu.PC);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ExecutorTest,
                         ::testing::Values(ExecForm::Debug, ExecForm::Fast), FormName);

} // namespace
