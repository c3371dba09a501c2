// MachineStep: one step of the simulated machine, shared by the single step, the debug
// run and the free run.
//
// A step executes one instruction (or spends 5 cycles in HALT), commits its memory write,
// advances the peripherals by its cycles, handles the watchdog, samples the ports and
// takes a pending interrupt. The order below is part of the chip's behaviour: a write
// into ROM is committed (leaving 0xFF) before its access check fails, and the HALT
// register is announced before the write that halts the CPU is committed.
//
// The step is a template on its mode so that the free run carries none of the debug
// work: no access checks, no register write statistics, no clock-status notices, the
// fast executor. Either form allocates nothing, locks nothing and makes no system call.
// Faults are thrown to the caller, which reports them and ends the step or the run.
#pragma once

#include <cstdint>

#include "chip/Chip.h"
#include "cpu/Executor.h"
#include "cpu/PeripheralClock.h"
#include "debug/CycleProfile.h"

// Called with a new ClockStatus (or 1 just before a HALT write is committed).
using ClockStatusCallback = void (*)(uint32_t clockStatus, void* context);

// The installed ClockStatusCallback and the value it was last given.
struct ClockStatusNotice {
    ClockStatusCallback callback = nullptr;
    void* context = nullptr;
    uint32_t lastNotified = 0;

    void Send(uint32_t status)
    {
        lastNotified = status;
        if (callback != nullptr) callback(status, context);
    }
};

enum class StepMode { Debug, Free };

// The stores whose writes into registers the register statistics count (STA zp, STX zp,
// STA abs, STX abs, STA (zp), STA abs,X, STZ zp, STZ abs,X). Read-modify-write
// instructions change registers too but are not counted.
inline constexpr uint8_t STORE_OPCODES[] = {0x85, 0x86, 0x8D, 0x8E, 0x92, 0x9D, 0x64, 0x9E};

inline constexpr uint32_t OPCODE_BRK = 0x00;
inline constexpr uint32_t OPCODE_JSR = 0x20;

constexpr bool IsStoreOpcode(uint32_t opcode)
{
    for (uint8_t op : STORE_OPCODES) {
        if (op == opcode) return true;
    }
    return false;
}

namespace machine_step_detail {

inline bool InterruptPending(const Chip& chip)
{
    return (chip.ChipMemory[REG_ISR] & chip.ChipMemory[REG_IER] & IRQ_MASK) != 0;
}

inline bool WatchdogExpired(const Chip& chip)
{
    return chip.Per.StickyWatchdog && (chip.Per.SourceEvents & EVENT_WATCHDOG) != 0;
}

} // namespace machine_step_detail

// Scheduled (the run loop): the sources' schedule is kept (Chip::SchedulePeripherals at
// the start of the run, Chip::SettlePeripherals at its end), so that steps in which no
// source has an event only count their cycles.
// profile (debug form only): where the step's cycles are counted, or null.
template <StepMode Mode, bool Scheduled = false>
inline void MachineStep(Chip& chip, [[maybe_unused]] ClockStatusNotice& notice,
                        [[maybe_unused]] CycleProfile* profile = nullptr)
{
    using namespace machine_step_detail;
    constexpr bool debug = Mode == StepMode::Debug;
    CpuState& cpu = chip.Cpu;
    PeripheralState& per = chip.Per;
    const uint8_t* mem = chip.ChipMemory;

    // Falling edges of the port A input pins since the previous step.
    const uint8_t pa = mem[REG_PA];
    per.PortEdges = uint8_t((per.PreviousPortA ^ pa) & per.PreviousPortA & mem[REG_PAIO]);
    per.PreviousPortA = pa;

    if (per.Halted) {
        AdvanceStep<Scheduled>(chip, 5);
        if constexpr (debug) {
            if (profile != nullptr) profile->CountHalted(5);
        }
        HaltWakeCheck(chip);
        if (WatchdogExpired(chip)) {
            WatchdogReset(chip);
        } else if (InterruptPending(chip) &&
                   (!cpu.I || (per.IrqLatch & mem[REG_IER]) != 0)) {
            // Awake; the request itself is taken after the next instruction.
            per.Halted = false;
            chip.UpdateClockEnables();
        }
    } else {
        if constexpr (debug) chip.CheckAccess(cpu.PC, ACCESS_PROGRAM);
        cpu.PreviousPC = cpu.PC;
        if constexpr (debug) {
            cpu.PC = uint16_t(ExecuteInstruction(chip, cpu.PC));
        } else {
            cpu.PC = uint16_t(FastExecuteInstruction(chip, cpu.PC));
        }

        const int32_t written = cpu.WriteAddress;
        if constexpr (debug) {
            // The front end shows the CPU as halting before the write takes effect.
            if (written == int32_t(REG_HALT)) notice.Send(CLOCK_STATUS_HALTED);
        }
        if (written != -1) {
            chip.CommitWrite(uint32_t(written));
            if constexpr (debug) chip.CheckAccess(uint32_t(written), ACCESS_WRITE);
        }
        if constexpr (debug) {
            if (written >= 0 && written < int32_t(REGISTER_COUNT) && IsStoreOpcode(cpu.Opcode)) {
                chip.Stats.CountWrite(uint32_t(written));
            }
        }

        AdvanceStep<Scheduled>(chip, cpu.InstructionCycles);
        if constexpr (debug) {
            if (profile != nullptr) {
                profile->CountInstruction(cpu.PreviousPC, cpu.InstructionCycles);
                // JSR and BRK enter the code they go to.
                if (cpu.Opcode == OPCODE_JSR || cpu.Opcode == OPCODE_BRK) profile->CountCall(cpu.PC);
            }
        }
        if (WatchdogExpired(chip)) {
            WatchdogReset(chip);
            if constexpr (debug) notice.Send(per.ClockStatus);
            return;
        }
        chip.SamplePorts();
        PortEdgeInterrupts(chip);
        if (InterruptPending(chip)) {
            if constexpr (debug) {
                const uint32_t before = per.TotalCycles;
                EnterInterrupt(chip);
                // Nothing happens while I is set.
                if (profile != nullptr && per.TotalCycles != before) {
                    profile->CountInterruptEntry(cpu.PC, per.TotalCycles - before);
                }
            } else {
                FastEnterInterrupt(chip);
            }
        }
    }

    if constexpr (debug) {
        if (per.ClockStatus != notice.lastNotified) notice.Send(per.ClockStatus);
    }
}
