// The run loop against a straightforward model of the machine step kept here: one
// instruction or one 5-cycle HALT step at a time, every source advanced by every step's
// cycles, every device call made. Both run the same firmware from the same state; the
// whole machine (registers, flags, cycle counts, all of chip memory, the peripheral,
// interrupt and watchdog state) must be the same at every interrupt entry (a break point
// on the handler) and at the end, in the debug and the free form. The firmware covers the
// base timer, both timers (also timer 1 counting timer 0 overflows) with interrupts, the
// LCD frame interrupt, the watchdog with and without its reset, HALT woken by a timer and
// by a port edge, clock switches between the RC oscillator, the crystal and the sub
// clock, the sound timers, and random instruction streams over RAM and the registers, some
// with bank switches.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/Executor.h"
#include "cpu/Machine.h"
#include "cpu/MachineStep.h"
#include "cpu/OpcodeTable.h"
#include "cpu/PeripheralClock.h"
#include "tests/ChipFirmware.h"

namespace {

// ---- the model ------------------------------------------------------------------------

namespace model {

bool AdvanceSingleEvent(uint32_t& phase, uint32_t rate, uint32_t n, uint32_t fcpu)
{
    const uint64_t next = phase + uint64_t(rate) * n;
    if (next < fcpu) {
        phase = uint32_t(next);
        return false;
    }
    phase = uint32_t(next % fcpu);
    return true;
}

uint32_t TimerTicks(TimerState& t, uint32_t rate, uint32_t n, uint32_t fcpu)
{
    const uint64_t next = t.Phase + uint64_t(rate) * n;
    const uint64_t ticks = next / fcpu;
    t.Phase = uint32_t(next - ticks * fcpu);
    return uint32_t(ticks);
}

bool CountTicks(TimerState& t, uint32_t ticks)
{
    t.Count += ticks;
    if (t.Count <= 0x3FF) return false;
    t.Count = (t.Reload + t.Count) & 0x3FF;
    return true;
}

void ShowCount(uint8_t* m, uint32_t lowReg, const TimerState& t)
{
    m[lowReg] = uint8_t(t.Count >> 2);
    m[lowReg + 1] = uint8_t(((t.Count & 3) << 6) | 0x3F);
}

// Every source, by n cycles.
void Advance(Chip& chip, uint32_t n)
{
    PeripheralState& p = chip.Per;
    uint8_t* m = chip.ChipMemory;
    const uint32_t fcpu = p.FCpu;
    p.TotalCycles += n;
    p.SliceCycles += n;
    p.LcdCycles += int32_t(n);
    uint8_t events = 0;
    if (p.SubClockOn && AdvanceSingleEvent(p.BasePhase, p.BaseTimerRate, n, fcpu)) events |= EVENT_BASE_TIMER;
    if (p.Timer0On) {
        if (CountTicks(p.Timer0, TimerTicks(p.Timer0, p.Timer0Rate, n, fcpu))) events |= EVENT_TIMER0;
        ShowCount(m, REG_TMR0L, p.Timer0);
    }
    if (p.Timer1On) {
        const uint32_t ticks = p.Timer1Rate == 1 ? ((events & EVENT_TIMER0) ? 1u : 0u)
                                                 : TimerTicks(p.Timer1, p.Timer1Rate, n, fcpu);
        if (CountTicks(p.Timer1, ticks)) events |= EVENT_TIMER1;
        ShowCount(m, REG_TMR1, p.Timer1);
    }
    if (p.LcdInterruptOn && AdvanceSingleEvent(p.LcdPhase, p.LcdFrameRate, n, fcpu)) events |= EVENT_LCD_FRAME;
    if (p.WatchdogOn) {
        if (events & (1u << p.WatchdogSelect)) ++p.WatchdogCount;
        if (p.WatchdogCount > 3) {
            events |= EVENT_WATCHDOG;
            p.WatchdogCount &= 3;
            m[REG_WDT] |= 0x10;
        }
    }
    const uint8_t irq = events & (IRQ_BASE_TIMER | IRQ_TIMER0 | IRQ_TIMER1 | IRQ_LCD_FRAME);
    m[REG_ISR] |= irq;
    p.IrqLatch = irq;
    p.SourceEvents = events;
    SIMIO_CALL(chip.Devices.Sound, AdvanceCycles, int32_t(n));
    const uint8_t pwm = m[REG_PWM_CTL];
    const uint8_t enabled = m[REG_IER] & irq;
    if (!(pwm & 0x20) || (enabled & IRQ_TIMER0)) p.DacOut0 = m[REG_DAC];
    switch (pwm >> 6) {
    case 0: p.DacOut1 = m[REG_DAC2]; break;
    case 1: if (enabled & IRQ_TIMER0) p.DacOut1 = m[REG_DAC2]; break;
    case 2: if (enabled & IRQ_TIMER1) p.DacOut1 = m[REG_DAC2]; break;
    default: if (enabled & IRQ_BASE_TIMER) p.DacOut1 = m[REG_DAC2]; break;
    }
}

bool Pending(const Chip& chip) { return (chip.ChipMemory[REG_ISR] & chip.ChipMemory[REG_IER] & IRQ_MASK) != 0; }
bool WatchdogFired(const Chip& chip) { return chip.Per.StickyWatchdog && (chip.Per.SourceEvents & EVENT_WATCHDOG); }

// One machine step, as the chip defines it.
void Step(Chip& chip, bool debug)
{
    CpuState& cpu = chip.Cpu;
    PeripheralState& per = chip.Per;
    uint8_t* m = chip.ChipMemory;
    const uint8_t pa = m[REG_PA];
    per.PortEdges = uint8_t((per.PreviousPortA ^ pa) & per.PreviousPortA & m[REG_PAIO]);
    per.PreviousPortA = pa;
    if (per.Halted) {
        Advance(chip, 5);
        HaltWakeCheck(chip);
        if (WatchdogFired(chip)) {
            WatchdogReset(chip);
        } else if (Pending(chip) && (!cpu.I || (per.IrqLatch & m[REG_IER]) != 0)) {
            per.Halted = false;
            chip.UpdateClockEnables();
        }
        return;
    }
    if (debug) chip.CheckAccess(cpu.PC, ACCESS_PROGRAM);
    cpu.PreviousPC = cpu.PC;
    cpu.PC = debug ? ExecuteInstruction(chip, cpu.PC) : FastExecuteInstruction(chip, cpu.PC);
    const int32_t written = cpu.WriteAddress;
    if (written != -1) {
        chip.CommitWrite(uint32_t(written));
        if (debug) chip.CheckAccess(uint32_t(written), ACCESS_WRITE);
    }
    if (debug && written >= 0 && written < int32_t(REGISTER_COUNT) && IsStoreOpcode(cpu.Opcode)) {
        chip.Stats.CountWrite(uint32_t(written));
    }
    Advance(chip, cpu.InstructionCycles);
    if (WatchdogFired(chip)) {
        WatchdogReset(chip);
        return;
    }
    chip.SamplePorts();
    PortEdgeInterrupts(chip);
    // The executor's interrupt entry (it advances by its 7 cycles itself).
    if (Pending(chip)) {
        if (debug) {
            EnterInterrupt(chip);
        } else {
            FastEnterInterrupt(chip);
        }
    }
}

} // namespace model

// ---- the two machines ---------------------------------------------------------------------

using namespace chip_firmware;

std::string Describe(const Chip& a, const Chip& b)
{
    std::ostringstream out;
    const CpuState& x = a.Cpu;
    const CpuState& y = b.Cpu;
#define SAME(f) \
    if (!(x.f == y.f)) out << #f " " << +x.f << " / " << +y.f << "\n";
    SAME(A) SAME(X) SAME(SP) SAME(PC) SAME(N) SAME(V) SAME(B) SAME(D) SAME(I) SAME(Z) SAME(C)
    SAME(PreviousPC) SAME(LowestSP) SAME(StackBase) SAME(Opcode) SAME(InstructionCycles) SAME(WriteAddress)
#undef SAME
    if (std::memcmp(x.StackSlotKinds, y.StackSlotKinds, sizeof x.StackSlotKinds) != 0) out << "StackSlotKinds\n";
    const PeripheralState& p = a.Per;
    const PeripheralState& q = b.Per;
#define SAME(f) \
    if (!(p.f == q.f)) out << #f " " << +p.f << " / " << +q.f << "\n";
    SAME(PaLatch) SAME(PcLatch) SAME(PdLatch) SAME(PaPins) SAME(PcPins) SAME(PdPins) SAME(PcSegMask) SAME(PdSegMask)
    SAME(Timer0.Reload) SAME(Timer0.Count) SAME(Timer0.HighLatch) SAME(Timer0.Phase)
    SAME(Timer1.Reload) SAME(Timer1.Count) SAME(Timer1.HighLatch) SAME(Timer1.Phase)
    SAME(XtalHz) SAME(FRc) SAME(FSub) SAME(FHigh) SAME(FCpu) SAME(BaseTimerRate) SAME(Timer0Rate)
    SAME(Timer1Rate) SAME(LcdFrameRate) SAME(WatchdogSelect) SAME(CyclesPer10ms) SAME(CyclesPerLcdRefresh)
    SAME(CrystalRunning) SAME(RcRunning) SAME(SubClockOn) SAME(Timer0On) SAME(Timer1On) SAME(WatchdogOn)
    SAME(LcdInterruptOn) SAME(CpuClockOn) SAME(Halted) SAME(ClockStatus) SAME(AudioMode) SAME(LcdCommons)
    SAME(LcdSegments) SAME(StickyWatchdog) SAME(BasePhase) SAME(LcdPhase) SAME(WatchdogCount)
    SAME(SourceEvents) SAME(IrqLatch) SAME(TotalCycles) SAME(SliceCycles) SAME(LcdCycles) SAME(DacOut0)
    SAME(DacOut1) SAME(PortEdges) SAME(PreviousPortA)
#undef SAME
    for (uint32_t i = 0; i < CHIP_MEMORY_SIZE; ++i) {
        if (a.ChipMemory[i] != b.ChipMemory[i]) {
            out << "memory from " << std::hex << i << ": " << +a.ChipMemory[i] << " / " << +b.ChipMemory[i] << "\n";
            break;
        }
    }
    return out.str();
}

// Something the test does to both machines at a cycle of the run: a port pin moving as a
// key would move it.
struct Action {
    uint64_t cycle;
    std::function<void(Chip&)> act;
};

struct Outcome {
    int interrupts = 0;
    int watchdogResets = 0;
};

// Runs the firmware for a_cycles through the model and through the run control in the
// given form, comparing the machines at every interrupt entry and at the end.
Outcome RunBoth(const Code& a_firmware, StepMode a_mode, uint64_t a_cycles, const std::vector<Action>& a_actions = {})
{
    const bool debug = a_mode == StepMode::Debug;
    auto model = std::make_unique<Chip>();
    Machine machine;
    Chip& real = machine.GetChip();
    Prepare(*model, a_firmware);
    Prepare(real, a_firmware);
    BreakPointInfo bp{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, HANDLER, nullptr, 1};
    EXPECT_EQ(machine.GetBreakPoints().AddBreakPoint(&bp), BP_S_OK);
    RunControl& run = machine.GetRunControl();

    Outcome outcome;
    uint64_t done = 0;
    size_t nextAction = 0;
    while (done < a_cycles) {
        uint64_t until = a_cycles;
        if (nextAction < a_actions.size()) until = std::min(until, a_actions[nextAction].cycle);
        // The model: as the run loop tests after each step, from a new slice.
        model->Per.SliceCycles = 0;
        uint64_t modelDone = done;
        bool atHandler = false;
        while (modelDone < until) try {
            const uint32_t before = model->Per.TotalCycles;
            const bool haltedBefore = model->Per.Halted;
            const uint16_t resetPc = model->ReadWord(RESET_VECTOR);
            model::Step(*model, debug);
            if (!model->Per.Halted && model->Cpu.PC == resetPc && model->Per.SourceEvents & EVENT_WATCHDOG) {
                ++outcome.watchdogResets;
            }
            modelDone += uint32_t(model->Per.TotalCycles - before);
            if ((!haltedBefore || !model->Per.Halted) && model->Cpu.PC == HANDLER) {
                atHandler = true;
                break;
            }
            if (modelDone >= until) break;
            if (int64_t(model->Per.LcdCycles) > int64_t(model->Per.CyclesPerLcdRefresh)) model->Per.LcdCycles = 0;
            if (model->Per.SliceCycles > model->Per.CyclesPer10ms) model->Per.SliceCycles = 0;
        } catch (...) {
            ADD_FAILURE() << "the model failed at cycle " << modelDone;
            return outcome;
        }

        RunOptions options{a_mode, -1, false, nullptr, nullptr, until - done};
        const RunEnd end = run.RunOnThisThread(options);
        EXPECT_EQ(end, atHandler ? RunEnd::BreakPoint : RunEnd::CycleLimit) << "at cycle " << done;
        done += run.RunCycles();
        EXPECT_EQ(done, modelDone);
        const std::string diff = Describe(*model, real);
        EXPECT_EQ(diff, "") << "at cycle " << done << (atHandler ? " (interrupt entry)" : "");
        if (!diff.empty() || end == RunEnd::Error || done != modelDone) break;
        if (atHandler) ++outcome.interrupts;
        while (nextAction < a_actions.size() && a_actions[nextAction].cycle <= done) {
            a_actions[nextAction].act(*model);
            a_actions[nextAction].act(real);
            ++nextAction;
        }
    }
    return outcome;
}

struct FirmwareCase {
    const char* name;
    ChipSetup setup;
    Loop loop;
};

// Interrupt enables: base timer 0x01, timer 0 0x02, timer 1 0x04, port A 0x10, LCD 0x40.
const FirmwareCase kCases[] = {
    {"base timer wakes HALT", {.divider = 0x0C, .ier = 0x01}, Loop::Halt},
    {"base timer at FSub / 128", {.divider = 0x20, .ier = 0x01}, Loop::Halt},
    {"timers 0 and 1 busy", {.tmrctl = 0x03, .ier = 0x06}, Loop::Busy},
    {"timers 0 and 1 wake HALT", {.tmrctl = 0x03, .ier = 0x06}, Loop::Halt},
    {"timer 1 counts timer 0 overflows", {.tmrclk = 0x00, .reload0 = 0x300, .reload1 = 0x3F8, .tmrctl = 0x03, .ier = 0x04}, Loop::Halt},
    {"timer 0 on the RC clock", {.tmrclk = 0x01, .reload0 = 0x000, .tmrctl = 0x01, .ier = 0x02}, Loop::Busy},
    {"LCD frame interrupt", {.tmrctl = 0x10, .ier = 0x40, .lcdFrame = 0x00}, Loop::Halt},
    {"watchdog without reset", {.ier = 0x01, .wdt = 0x01}, Loop::Halt},
    {"watchdog resets the chip", {.tmrctl = 0x10, .ier = 0x00, .wdt = 0x0B, .lcdFrame = 0x03}, Loop::Halt},
    {"watchdog on timer 1", {.tmrctl = 0x03, .ier = 0x02, .wdt = 0x0E}, Loop::Busy},
    {"clock switches", {.tmrctl = 0x13, .ier = 0x47}, Loop::ClockSwitch},
    {"sound timers and audio levels", {.divider = 0x04, .tmrctl = 0x83, .ier = 0x03, .pwm = 0x16}, Loop::Sound},
    {"audio levels latched on timer interrupts", {.tmrctl = 0x83, .ier = 0x07, .pwm = 0xA4}, Loop::Sound},
    {"nothing wakes HALT", {.ier = 0x00}, Loop::Halt},
};

constexpr uint64_t CYCLES = 3000000;

class RunLoopLockstep : public ::testing::TestWithParam<StepMode> {};

} // namespace

TEST_P(RunLoopLockstep, FirmwareRunsAsTheModelAtEveryInterruptAndAtTheEnd)
{
    for (const FirmwareCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome o = RunBoth(Firmware(c.setup, c.loop), GetParam(), CYCLES);
        if (c.setup.ier != 0) {
            EXPECT_GT(o.interrupts, 0);
        }
        if (c.setup.wdt == 0x0B) {
            EXPECT_GT(o.watchdogResets, 0);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST_P(RunLoopLockstep, APortEdgeWakesHaltAsInTheModel)
{
    // PA pin 0 falls and rises again now and then, as a key would move it; only the wake-up
    // pin 0 with the port interrupt enabled wakes the CPU. A timer runs meanwhile.
    ChipSetup s;
    s.paio = 0xFF;
    s.pawk = 0x01;
    s.ier = 0x10;
    s.tmrctl = 0x01;
    std::vector<Action> actions;
    for (uint64_t at = 20000; at < CYCLES; at += 77777) {
        const bool fall = (at / 77777) % 2 == 0;
        actions.push_back({at, [fall](Chip& chip) { chip.ChipMemory[REG_PA] = uint8_t(fall ? 0xFE : 0xFF); }});
    }
    const Outcome o = RunBoth(Firmware(s, Loop::Halt), GetParam(), CYCLES, actions);
    EXPECT_GT(o.interrupts, 10);
}

TEST_P(RunLoopLockstep, RandomInstructionStreamsRunAsTheModel)
{
    static constexpr ChipSetup kSetups[] = {
        {.tmrctl = 0x13, .ier = 0x47},
        {.tmrclk = 0x01, .reload0 = 0x3F0, .tmrctl = 0x03, .ier = 0x06, .wdt = 0x09},
        {.system = 0x07, .tmrctl = 0x90, .ier = 0x41, .pwm = 0x54},
    };
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunBoth(RandomStream(seed, kSetups[seed % 3]), GetParam(), 400000);
        if (::testing::Test::HasFailure()) break;
    }
    // With bank switches and reads through the bank window.
    if (!::testing::Test::HasFailure()) {
        SCOPED_TRACE("seed 13 with bank switches");
        RunBoth(RandomStream(13, kSetups[1], true), GetParam(), 400000);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, RunLoopLockstep, ::testing::Values(StepMode::Debug, StepMode::Free),
                         [](const ::testing::TestParamInfo<StepMode>& info) {
                             return info.param == StepMode::Debug ? "Debug" : "Free";
                         });
