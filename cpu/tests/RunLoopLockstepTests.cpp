// The run loop against a straightforward model of the machine step kept here: one
// instruction or one 5-cycle HALT step at a time, every source advanced by every step's
// cycles, every device call made. Both run the same firmware from the same state; the
// whole machine (registers, flags, cycle counts, all of chip memory, the peripheral,
// interrupt and watchdog state) must be the same at every interrupt entry (a break point
// on the handler) and at the end, in the debug and the free form. The firmware covers the
// base timer, both timers (also timer 1 counting timer 0 overflows) with interrupts, the
// LCD frame interrupt, the watchdog with and without its reset, HALT woken by a timer and
// by a port edge, clock switches between the RC oscillator, the crystal and the sub
// clock, the sound timers, and random instruction streams over RAM and the registers.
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

// ---- firmware ---------------------------------------------------------------------------

constexpr uint16_t CODE = 0x8000;
constexpr uint16_t HANDLER = 0x9000;

// A few instructions at a time, by mnemonic and mode.
class Code {
public:
    explicit Code(uint16_t org) : m_org(org) {}
    uint16_t Here() const { return uint16_t(m_org + m_bytes.size()); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint16_t Org() const { return m_org; }

    Code& Op(const char* mnemonic, AddressingMode mode, std::initializer_list<uint8_t> operand = {})
    {
        const auto op = FindOpcode(mnemonic, mode);
        EXPECT_TRUE(op.has_value()) << mnemonic;
        m_bytes.push_back(op.value_or(0xEA));
        for (uint8_t b : operand) m_bytes.push_back(b);
        return *this;
    }
    Code& Imp(const char* mnemonic) { return Op(mnemonic, AddressingMode::Implied); }
    Code& Lda(uint8_t v) { return Op("LDA", AddressingMode::Immediate, {v}); }
    Code& Set(uint8_t reg, uint8_t v) { return Lda(v).Op("STA", AddressingMode::ZeroPage, {reg}); }
    Code& Zp(const char* mnemonic, uint8_t zp) { return Op(mnemonic, AddressingMode::ZeroPage, {zp}); }
    Code& Jmp(uint16_t to) { return Op("JMP", AddressingMode::Absolute, {uint8_t(to), uint8_t(to >> 8)}); }
    Code& Raw(uint8_t b)
    {
        m_bytes.push_back(b);
        return *this;
    }

private:
    uint16_t m_org;
    std::vector<uint8_t> m_bytes;
};

// The clocks and sources a firmware sets up before its loop.
struct ChipSetup {
    uint8_t system = 0x27;   // RC / 4 (2 MHz) with the crystal as sub clock
    uint8_t divider = 0x0C;  // base timer FSub / 4, tone 0 source a fixed level
    uint8_t tmrclk = 0x06;   // timer 0 FRc / 32, timer 1 FSub / 32
    uint16_t reload0 = 0x3C1, reload1 = 0x3F0;
    uint8_t tmrctl = 0x00;
    uint8_t ier = 0x00;
    uint8_t wdt = 0x00;      // 0: the watchdog is left as reset
    uint8_t lcdFrame = 0x01;
    uint8_t pwm = 0x01;
    uint8_t paio = 0xFF, pawk = 0x00;
};

enum class Loop { Halt, Busy, ClockSwitch, Sound };

Code Firmware(const ChipSetup& s, Loop loop)
{
    Code c(CODE);
    c.Op("LDX", AddressingMode::Immediate, {0xFF}).Imp("TXS");
    c.Set(REG_SYSTEM, s.system).Set(REG_DIVIDER, s.divider).Set(REG_TMRCLK, s.tmrclk);
    c.Set(REG_TMR0H, uint8_t((s.reload0 & 3) << 6)).Set(REG_TMR0L, uint8_t(s.reload0 >> 2));
    c.Set(REG_TMR2, uint8_t((s.reload1 & 3) << 6)).Set(REG_TMR1, uint8_t(s.reload1 >> 2));
    c.Set(REG_LCD_COM, 0x0F).Set(REG_LCD_FRAME, s.lcdFrame).Set(REG_PWM_CTL, s.pwm);
    c.Set(REG_PAIO, s.paio).Set(REG_PAWK, s.pawk);
    c.Set(REG_TMRCTL, s.tmrctl);
    if (s.wdt != 0) c.Set(REG_WDT, s.wdt);
    c.Set(REG_ISR, 0x00).Set(REG_IER, s.ier).Imp("CLI");
    const uint16_t top = c.Here();
    c.Zp("INC", 0x80);
    // Timer counts read in the middle of their periods.
    c.Zp("LDA", REG_TMR0L).Zp("STA", 0x81).Zp("LDA", REG_TMR0H).Zp("STA", 0x82);
    c.Zp("LDA", REG_TMR1).Zp("STA", 0x83).Zp("LDA", REG_TMR2).Zp("STA", 0x84);
    switch (loop) {
    case Loop::Halt: c.Zp("STA", REG_HALT); break;
    case Loop::Busy: break;
    case Loop::ClockSwitch:
        // RC / 1, the crystal as CPU clock, RC / 8 without the crystal (the sub clock from
        // the RC oscillator, which stops in HALT: no HALT there), back to the start.
        c.Set(REG_SYSTEM, 0x07).Zp("STA", REG_HALT).Set(REG_SYSTEM, 0x86).Zp("STA", REG_HALT);
        c.Set(REG_SYSTEM, 0x34).Zp("INC", 0x87).Zp("INC", 0x87).Set(REG_SYSTEM, 0x27).Zp("STA", REG_HALT);
        break;
    case Loop::Sound:
        c.Zp("LDA", 0x80).Zp("STA", REG_DAC).Zp("STA", REG_DAC2).Zp("STA", REG_HALT);
        break;
    }
    c.Jmp(top);
    return c;
}

// The interrupt handler: notes and clears the requests.
Code Handler()
{
    Code c(HANDLER);
    c.Imp("PHA").Zp("LDA", REG_ISR).Zp("STA", 0x85).Set(REG_ISR, 0x00).Zp("INC", 0x86).Imp("PLA").Imp("RTI");
    return c;
}

// A random stream of instructions over RAM and the timer, interrupt, divider and audio
// registers, with HALTs and interrupt enables among them; it jumps back to its start.
Code RandomStream(uint32_t seed, const ChipSetup& s)
{
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    static constexpr uint8_t kRegisters[] = {REG_TMR0L, REG_TMR0H, REG_TMR1,  REG_TMR2,    REG_IER, REG_ISR,
                                             REG_DIVIDER, REG_LCD_FRAME, REG_DAC, REG_DAC2, REG_PWM_CTL, REG_PA};
    Code c = Firmware(s, Loop::Busy);
    Code out(CODE);
    // Keep the set-up, drop its loop: the stream follows the CLI.
    const std::vector<uint8_t>& setup = c.Bytes();
    for (size_t i = 0; i < setup.size(); ++i) {
        out.Raw(setup[i]);
        if (setup[i] == 0x58) break; // CLI
    }
    const uint16_t top = out.Here();
    for (int i = 0; i < 120; ++i) {
        const uint8_t zp = below(4) == 0 ? kRegisters[below(sizeof kRegisters)] : uint8_t(0x80 + below(0x80));
        const uint16_t abs = uint16_t(0x1800 + below(RAM_SIZE));
        switch (below(14)) {
        case 0: out.Lda(uint8_t(random())); break;
        case 1: out.Zp("LDA", zp); break;
        case 2: out.Zp("STA", zp); break;
        case 3: out.Zp("ADC", zp); break;
        case 4: out.Zp("INC", zp); break;
        case 5: out.Zp("EOR", zp); break;
        case 6: out.Op("STA", AddressingMode::Absolute, {uint8_t(abs), uint8_t(abs >> 8)}); break;
        case 7: out.Op("LDA", AddressingMode::Absolute, {uint8_t(abs), uint8_t(abs >> 8)}); break;
        case 8: out.Imp(below(2) ? "CLI" : "SEI"); break;
        case 9: out.Imp(below(2) ? "PHA" : "PLA"); break;
        case 10: out.Zp("ASL", zp); break;
        case 11: out.Imp("INX"); break;
        case 12: out.Op("STA", AddressingMode::AbsoluteX, {0x00, 0x19}); break;
        default: if (below(3) == 0) out.Zp("STA", REG_HALT); else out.Imp("NOP"); break;
        }
    }
    out.Jmp(top);
    return out;
}

// ---- the two machines ---------------------------------------------------------------------

void Load(Chip& chip, const Code& code)
{
    std::memcpy(chip.ChipMemory + code.Org(), code.Bytes().data(), code.Bytes().size());
}

void Prepare(Chip& chip, const Code& firmware)
{
    chip.Per.ExternalOscillatorKind = EXOSC_XTAL;
    chip.Random.seed(7);
    Load(chip, firmware);
    Load(chip, Handler());
    chip.ChipMemory[RESET_VECTOR] = uint8_t(CODE);
    chip.ChipMemory[RESET_VECTOR + 1] = uint8_t(CODE >> 8);
    chip.ChipMemory[IRQ_VECTOR] = uint8_t(HANDLER);
    chip.ChipMemory[IRQ_VECTOR + 1] = uint8_t(HANDLER >> 8);
    chip.PowerOnReset();
}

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
}

INSTANTIATE_TEST_SUITE_P(BothForms, RunLoopLockstep, ::testing::Values(StepMode::Debug, StepMode::Free),
                         [](const ::testing::TestParamInfo<StepMode>& info) {
                             return info.param == StepMode::Debug ? "Debug" : "Free";
                         });
