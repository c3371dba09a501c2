// A chip for executor tests, run in either executor form.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>

#include "chip/Chip.h"
#include "cpu/Executor.h"

enum class ExecForm { Debug, Fast };

inline void PrintTo(ExecForm a_form, std::ostream* a_out)
{
    *a_out << (a_form == ExecForm::Debug ? "Debug" : "Fast");
}

inline std::string FormName(const ::testing::TestParamInfo<ExecForm>& a_info)
{
    return a_info.param == ExecForm::Debug ? "Debug" : "Fast";
}

class ExecutorTest : public ::testing::TestWithParam<ExecForm> {
protected:
    std::unique_ptr<Chip> m_owner = std::make_unique<Chip>();
    Chip& chip = *m_owner;
    CpuState& cpu = chip.Cpu;
    uint8_t* mem = chip.ChipMemory;

    void SetUp() override
    {
        cpu.A = cpu.X = 0;
        cpu.SP = 0xFF;
        cpu.LowestSP = 0;
        SetFlags("");
    }

    bool Debug() const { return GetParam() == ExecForm::Debug; }

    // Raw bytes, for code and for data the test reads back raw.
    void Poke(uint16_t a_at, std::initializer_list<uint8_t> a_bytes)
    {
        for (uint8_t b : a_bytes) mem[a_at++] = b;
    }
    // A RAM byte with all its views, as a program's committed write leaves it.
    void SetRam(uint16_t a_at, uint8_t a_value) { chip.WriteByte(a_at, a_value); }

    // Flags by letter: the letters of "NVBDIZC" present are set, the others clear.
    void SetFlags(const std::string& a_set)
    {
        auto has = [&](char c) { return a_set.find(c) != std::string::npos; };
        cpu.N = has('N');
        cpu.V = has('V');
        cpu.B = has('B');
        cpu.D = has('D');
        cpu.I = has('I');
        cpu.Z = has('Z');
        cpu.C = has('C');
    }
    std::string Flags() const
    {
        std::string s;
        if (cpu.N) s += 'N';
        if (cpu.V) s += 'V';
        if (cpu.B) s += 'B';
        if (cpu.D) s += 'D';
        if (cpu.I) s += 'I';
        if (cpu.Z) s += 'Z';
        if (cpu.C) s += 'C';
        return s;
    }

    // One instruction at a_pc in the form under test; PC takes the result as the run
    // control would store it.
    void Step(uint16_t a_pc)
    {
        cpu.PC = a_pc;
        cpu.PC = Debug() ? ExecuteInstruction(chip, a_pc) : FastExecuteInstruction(chip, a_pc);
    }
    void Run(uint16_t a_pc, std::initializer_list<uint8_t> a_code)
    {
        Poke(a_pc, a_code);
        Step(a_pc);
    }
    void Interrupt() { Debug() ? EnterInterrupt(chip) : FastEnterInterrupt(chip); }
};

// Registers, flags and stack bookkeeping of two CPU states, for "nothing changed" checks.
inline void ExpectSameRegisters(const CpuState& a_expected, const CpuState& a_actual)
{
    EXPECT_EQ(a_expected.A, a_actual.A);
    EXPECT_EQ(a_expected.X, a_actual.X);
    EXPECT_EQ(a_expected.SP, a_actual.SP);
    EXPECT_EQ(a_expected.PC, a_actual.PC);
    EXPECT_EQ(a_expected.StatusByte(), a_actual.StatusByte());
    EXPECT_EQ(a_expected.LowestSP, a_actual.LowestSP);
    EXPECT_EQ(a_expected.StackBase, a_actual.StackBase);
    EXPECT_EQ(0, std::memcmp(a_expected.StackSlotKinds, a_actual.StackSlotKinds,
                             sizeof a_actual.StackSlotKinds));
}
