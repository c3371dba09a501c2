// The CPU part of reset and power-on reset, which the executor starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "chip/Chip.h"

namespace {

// A sound device that records ResetLevel and what the stack marks held at that moment.
struct SoundProbe {
    // ProbeOf casts an ISimIOSound pointer back to the whole probe, which only works while iface
    // stays the first member.
    ISimIOSound iface;
    const Chip* chip = nullptr;
    int resetCalls = 0;
    // Stays -1 until RecordReset runs, so a reset that never reaches the sound device shows up as
    // -1.
    int32_t level = -1;
    bool marksStillSet = false;
};

SoundProbe* ProbeOf(ISimIOSound* a_self) { return reinterpret_cast<SoundProbe*>(a_self); }

SimIOBool NoQuery(ISimIOSound*, SimIOInterfaceId, void**) { return 0; }
void Ignore(ISimIOSound*, int32_t) {}
SimIOBool NoTimer(ISimIOSound*, ISimIOSoundTimer**) { return 0; }
SimIOBool NoChannel(ISimIOSound*, ISimIOSoundChannel**, int32_t) { return 0; }
SimIOBool NoValue(ISimIOSound*, int32_t) { return 0; }
void RecordReset(ISimIOSound* a_self, int32_t a_level)
{
    SoundProbe* probe = ProbeOf(a_self);
    ++probe->resetCalls;
    probe->level = a_level;
    // Slot 0x42 was set to SLOT_PUSHED by SetUp, so true here means reset had not yet cleared the
    // stack marks when the device was called.
    probe->marksStillSet = probe->chip->Cpu.StackSlotKinds[0x42] != SLOT_UNWRITTEN;
}

// Only the sixth entry records anything; every other entry does nothing or returns 0.
const ISimIOSoundVtbl kProbeTable = {
    NoQuery, Ignore,  Ignore,    Ignore, Ignore, RecordReset,
    NoTimer, NoChannel, NoValue, Ignore, Ignore, Ignore,
};

class CpuResetTest : public ::testing::Test {
protected:
    // chip and cpu are bound from m_owner during construction, so m_owner must stay declared
    // before them.
    std::unique_ptr<Chip> m_owner = std::make_unique<Chip>();
    Chip& chip = *m_owner;
    CpuState& cpu = chip.Cpu;
    SoundProbe probe{{&kProbeTable}};

    void SetUp() override
    {
        probe.chip = &chip;
        chip.Devices.Sound = &probe.iface;
        // The vector is little-endian: low byte 0x34, high byte 0x92, so reset should load PC =
        // 0x9234.
        chip.ChipMemory[RESET_VECTOR] = 0x34;
        chip.ChipMemory[RESET_VECTOR + 1] = 0x92;
        cpu.A = 0x11;
        cpu.X = 0x22;
        cpu.SP = 0x33;
        cpu.PC = 0x8888;
        cpu.N = cpu.V = cpu.B = cpu.D = cpu.Z = cpu.C = true;
        cpu.I = false;
        cpu.LowestSP = 0x20;
        cpu.StackBase = 0x44;
        std::fill(std::begin(cpu.StackSlotKinds), std::end(cpu.StackSlotKinds), SLOT_PUSHED);
        chip.Per.TotalCycles = 12345;
    }
};

TEST_F(CpuResetTest, ResetClearsFlagsAndMarksAndKeepsRegisters)
{
    chip.ResetCpu();
    EXPECT_EQ(0x04, cpu.StatusByte()); // I alone
    EXPECT_EQ(0x9234, cpu.PC);
    EXPECT_EQ(0, cpu.LowestSP);
    EXPECT_EQ(0u, chip.Per.TotalCycles);
    EXPECT_TRUE(std::all_of(std::begin(cpu.StackSlotKinds), std::end(cpu.StackSlotKinds),
                            [](uint8_t k) { return k == SLOT_UNWRITTEN; }));
    EXPECT_EQ(0x11, cpu.A);
    EXPECT_EQ(0x22, cpu.X);
    EXPECT_EQ(0x33, cpu.SP);
    EXPECT_EQ(0x44, cpu.StackBase);
}

TEST_F(CpuResetTest, ResetTellsTheSoundDeviceBeforeClearingTheStackMarks)
{
    chip.ResetCpu();
    EXPECT_EQ(1, probe.resetCalls);
    EXPECT_EQ(0x0F, probe.level);
    EXPECT_TRUE(probe.marksStillSet);
}

TEST_F(CpuResetTest, PowerOnResetAlsoClearsAAndXAndDrawsSp)
{
    // Seeding the chip's generator and a local minstd_rand with 99 lets the test predict SP as the
    // low byte of the first draw.
    chip.Random.seed(99);
    std::minstd_rand expected(99);
    chip.PowerOnResetCpu();
    EXPECT_EQ(0, cpu.A);
    EXPECT_EQ(0, cpu.X);
    EXPECT_EQ(uint8_t(expected() & 0xFF), cpu.SP);
    EXPECT_EQ(0x9234, cpu.PC);
    EXPECT_EQ(0x04, cpu.StatusByte());
    EXPECT_EQ(1, probe.resetCalls);
}

} // namespace
