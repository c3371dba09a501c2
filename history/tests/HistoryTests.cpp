// The history: stepping back, going forward again and reversing to break points give the
// machine exactly as it was — the CPU, every peripheral field and cycle counter, all of
// chip memory, the program image and the devices' saved states — for firmware with
// timers, interrupts, watchdog resets, HALT with wake-ups and clock switches, and random
// instruction streams. The reference is the machine itself, captured on the way forward.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "history/tests/HistoryFixture.h"

namespace {

using namespace chip_firmware;

struct FirmwareCase {
    const char* name;
    ChipSetup setup;
    Loop loop;
};

// Interrupt enables: base timer 0x01, timer 0 0x02, timer 1 0x04, port A 0x10, LCD 0x40.
const FirmwareCase kCases[] = {
    {"timers wake HALT", {.tmrctl = 0x03, .ier = 0x06}, Loop::Halt},
    {"timers busy", {.tmrctl = 0x03, .ier = 0x06}, Loop::Busy},
    {"LCD frame interrupt", {.tmrctl = 0x10, .ier = 0x40, .lcdFrame = 0x00}, Loop::Halt},
    {"watchdog resets the chip", {.tmrctl = 0x10, .ier = 0x00, .wdt = 0x0B, .lcdFrame = 0x03}, Loop::Halt},
    {"clock switches", {.tmrctl = 0x13, .ier = 0x47}, Loop::ClockSwitch},
    {"sound", {.divider = 0x04, .tmrctl = 0x83, .ier = 0x03, .pwm = 0x16}, Loop::Sound},
};

std::vector<std::pair<std::string, Code>> AllFirmware()
{
    std::vector<std::pair<std::string, Code>> all;
    for (const FirmwareCase& c : kCases) all.emplace_back(c.name, Firmware(c.setup, c.loop));
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        all.emplace_back("random stream " + std::to_string(seed), RandomStream(seed, ChipSetup{.tmrctl = 0x03, .ier = 0x07}));
    }
    for (uint32_t seed = 5; seed <= 6; ++seed) {
        all.emplace_back("random stream with bank switches " + std::to_string(seed),
                         RandomStream(seed, ChipSetup{.tmrctl = 0x03, .ier = 0x07}, true));
    }
    return all;
}

class HistoryTest : public HistoryFixture {
protected:
    // Runs a_cycles in one debug run, capturing the machine after each of the last steps
    // (those within a_window cycles of the end), by position.
    // With a_keys: the PC keyboard changes as the run passes these cycle counts (from its
    // start), as a user's key would arrive while the run goes on.
    std::map<uint64_t, MachineSnapshot> RunCapturing(uint64_t a_cycles, uint64_t a_window,
                                                     std::vector<std::pair<uint64_t, uint8_t>> a_keys = {})
    {
        struct Capture {
            HistoryTest* self;
            uint64_t from;
            uint64_t start;
            uint32_t total;
            uint64_t position;
            std::map<uint64_t, MachineSnapshot>* out;
            std::vector<std::pair<uint64_t, uint8_t>> keys;
            size_t nextKey = 0;
            static bool After(const Chip& a_chip, void* a_context)
            {
                auto& c = *static_cast<Capture*>(a_context);
                c.position += uint32_t(a_chip.Per.TotalCycles - c.total);
                c.total = a_chip.Per.TotalCycles;
                while (c.nextKey < c.keys.size() && c.position - c.start >= c.keys[c.nextKey].first) {
                    c.self->m_keyboard.Press(c.keys[c.nextKey++].second);
                }
                if (c.position - c.start >= c.from) {
                    // What a stop here would leave: the sources settled.
                    Chip& chip = c.self->GetChip();
                    const uint32_t unsettled = chip.Per.UnsettledCycles;
                    chip.SettlePeripherals();
                    (*c.out)[c.position] = c.self->Capture();
                    (void)unsettled;
                }
                return false;
            }
        };
        std::map<uint64_t, MachineSnapshot> out;
        m_history.BeforeRun();
        Capture c{this, a_cycles > a_window ? a_cycles - a_window : 0, m_history.Position(),
                  GetChip().Per.TotalCycles, m_history.Position(), &out, std::move(a_keys)};
        RunOptions run;
        run.paced = false;
        run.cycleLimit = a_cycles;
        run.stopWhen = &Capture::After;
        run.stopContext = &c;
        m_machine.GetRunControl().RunOnThisThread(run);
        m_history.AfterRun();
        return out;
    }

    void ExpectSame(const MachineSnapshot& a_expected, const std::string& a_where)
    {
        const std::string d = FirstDifference(Capture(), a_expected);
        EXPECT_TRUE(d.empty()) << a_where << ": " << d;
    }
};

TEST_F(HistoryTest, RestoringAStateWorksOutTheNextPeripheralEventAgain)
{
    Load(Firmware(kCases[0].setup, kCases[0].loop));
    Run(300000);
    MachineSnapshot saved = Capture();
    // A record whose schedule is off: the restore must not take it over.
    GetChip().Per.CyclesToEvent = 3;
    MachineSnapshot stale = Capture();
    ASSERT_TRUE(RestoreMachine(stale, GetChip(), &m_devices).restored);
    EXPECT_EQ(GetChip().Per.CyclesToEvent, uint32_t(CyclesToNextEvent(GetChip().Per)));
    EXPECT_NE(GetChip().Per.CyclesToEvent, 3u);
    // And runs from either record go the same way.
    Run(200000);
    const MachineSnapshot fromStale = Capture();
    ASSERT_TRUE(RestoreMachine(saved, GetChip(), &m_devices).restored);
    Run(200000);
    const std::string d = FirstDifference(Capture(), fromStale);
    EXPECT_TRUE(d.empty()) << d;
}

TEST_F(HistoryTest, SingleStepsBackAndForwardAgainGiveTheSameMachine)
{
    constexpr int N = 1500, M = 400;
    for (const auto& [name, code] : AllFirmware()) {
        SCOPED_TRACE(name);
        Load(code);
        std::vector<MachineSnapshot> forward{Capture()};
        std::vector<uint64_t> positions{m_history.Position()};
        for (int i = 0; i < N; ++i) {
            Step();
            forward.push_back(Capture());
            positions.push_back(m_history.Position());
        }
        for (int i = 1; i <= M; ++i) {
            ASSERT_TRUE(m_history.StepBack()) << i;
            ASSERT_EQ(m_history.Position(), positions[N - i]) << i;
            ExpectSame(forward[N - i], "back " + std::to_string(i));
        }
        for (int i = M - 1; i >= 0; --i) {
            Step();
            ExpectSame(forward[N - i], "forward again to " + std::to_string(N - i));
        }
    }
}

TEST_F(HistoryTest, StepsBackFromARunGiveTheMachineTheRunPassedThrough)
{
    constexpr uint64_t CYCLES = 400000;
    for (const auto& [name, code] : AllFirmware()) {
        SCOPED_TRACE(name);
        Load(code);
        Run(123457); // a run that ends in a slice: the next one starts a new slice
        const std::map<uint64_t, MachineSnapshot> seen = RunCapturing(CYCLES, 2500);
        ASSERT_FALSE(seen.empty());
        const MachineSnapshot end = Capture();
        auto it = seen.rbegin();
        ++it; // the last one is where the run ended
        int back = 0;
        for (; it != seen.rend(); ++it) {
            ASSERT_TRUE(m_history.StepBack());
            ASSERT_EQ(m_history.Position(), it->first);
            ExpectSame(it->second, "back " + std::to_string(++back));
        }
        // Forward again in one go, and on from there in a run of its own.
        ASSERT_TRUE(m_history.GoTo(seen.rbegin()->first));
        ExpectSame(end, "the end again");
    }
}

TEST_F(HistoryTest, KeysReachTheChipAgainWhereTheyDidOnTheWayForward)
{
    // Port A as inputs that wake the CPU on a falling edge; the random stream reads it.
    ChipSetup setup{.tmrctl = 0x03, .ier = 0x17, .paio = 0x00, .pawk = 0xFF};
    for (const Code& code : {RandomStream(5, setup), Firmware(setup, Loop::Halt)}) {
        Load(code);
        m_keyboard.Press(0);
        // Keys early in the run (replayed from an earlier snapshot) and among the last steps.
        constexpr uint64_t CYCLES = 400000;
        const std::map<uint64_t, MachineSnapshot> seen =
            RunCapturing(CYCLES, 3000, {{60000, 0x01}, {61000, 0x03}, {90000, 0x00}, {CYCLES - 2200, 0x24}, {CYCLES - 900, 0x00}});
        const MachineSnapshot end = Capture();
        auto it = seen.rbegin();
        ++it;
        int back = 0;
        for (; it != seen.rend(); ++it) {
            ASSERT_TRUE(m_history.StepBack());
            // The keyboard's own state is kept where runs, steps and slices end; in
            // between the chip is what counts.
            MachineSnapshot expected = it->second;
            MachineSnapshot now = Capture();
            expected.devices.pop_back();
            now.devices.pop_back();
            const std::string d = FirstDifference(now, expected);
            EXPECT_TRUE(d.empty()) << "back " << ++back << ": " << d;
        }
        // Back before the early keys and forward again to the end.
        ASSERT_TRUE(m_history.GoTo(m_history.Earliest()));
        ASSERT_TRUE(m_history.GoTo(seen.rbegin()->first));
        ExpectSame(end, "the end again");
    }
}

TEST_F(HistoryTest, StepsBackAcrossAnInterruptEntryAWatchdogResetAndAClockSwitch)
{
    struct Before {
        uint8_t wdt;
        uint32_t fcpu;
    };
    struct Event {
        const char* name;
        size_t firmware;
        std::function<bool(const Before&, const Chip&)> happened;
    };
    const Event events[] = {
        {"interrupt entry", 0, [](const Before&, const Chip& a) { return a.Cpu.PC == HANDLER; }},
        {"watchdog reset", 3, [](const Before& b, const Chip& a) { return !(b.wdt & 0x10) && (a.ChipMemory[REG_WDT] & 0x10) && a.Cpu.PC == CODE; }},
        {"clock switch", 4, [](const Before& b, const Chip& a) { return b.fcpu != a.Per.FCpu; }},
    };
    // Counts steps up to the event.
    struct Finder {
        const Event* event;
        uint64_t steps = 0;
        uint64_t stopAt = UINT64_MAX; // or after this many steps
        Before before{};
        static bool After(const Chip& a_chip, void* a_context)
        {
            auto& self = *static_cast<Finder*>(a_context);
            ++self.steps;
            // Past the set-up, which switches clocks too.
            const bool happened = self.steps > 200 && self.event->happened(self.before, a_chip);
            self.before = Before{a_chip.ChipMemory[REG_WDT], a_chip.Per.FCpu};
            return self.stopAt == UINT64_MAX ? happened : self.steps >= self.stopAt;
        }
    };
    constexpr uint64_t LEAD = 40;
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        const Code code = Firmware(kCases[e.firmware].setup, kCases[e.firmware].loop);
        Load(code);
        Finder find{&e};
        find.before = Before{GetChip().ChipMemory[REG_WDT], GetChip().Per.FCpu};
        RunOptions run;
        run.paced = false;
        run.cycleLimit = 50'000'000;
        run.stopWhen = &Finder::After;
        run.stopContext = &find;
        ASSERT_EQ(m_machine.GetRunControl().RunOnThisThread(run), RunEnd::Predicate) << "the event did not happen";
        ASSERT_GT(find.steps, LEAD);
        // Again, in a run to a little before it, then single steps past it.
        Load(code);
        Finder lead{&e};
        lead.stopAt = find.steps - LEAD;
        run.stopContext = &lead;
        m_history.BeforeRun();
        m_machine.GetRunControl().RunOnThisThread(run);
        m_history.AfterRun();
        std::vector<MachineSnapshot> forward{Capture()};
        for (uint64_t i = 0; i < 2 * LEAD; ++i) {
            Step();
            forward.push_back(Capture());
        }
        for (size_t i = 1; i < forward.size(); ++i) {
            ASSERT_TRUE(m_history.StepBack());
            ExpectSame(forward[forward.size() - 1 - i], "back " + std::to_string(i));
        }
    }
}

TEST_F(HistoryTest, ReverseRunStopsWhereTheForwardRunsStopped)
{
    // The watchdog resets the chip now and then: a break point at the start of the
    // firmware stops the runs far apart, many snapshots between two stops.
    Load(Firmware(kCases[3].setup, kCases[3].loop));
    BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, CODE, nullptr, 1};
    ASSERT_EQ(m_machine.GetBreakPoints().AddBreakPoint(&info), BP_S_OK);
    std::vector<std::pair<uint64_t, MachineSnapshot>> stops;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Run(UINT64_MAX / 2), RunEnd::BreakPoint);
        stops.emplace_back(m_history.Position(), Capture());
    }
    ASSERT_GT(stops[3].first - stops[2].first, 200'000u);
    // Some steps past the last stop, then back to each stop in turn.
    for (int i = 0; i < 40; ++i) Step();
    for (size_t k = stops.size(); k-- > 0;) {
        ASSERT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints()), ReverseStop::BreakPoint) << k;
        ASSERT_EQ(m_history.Position(), stops[k].first) << k;
        ExpectSame(stops[k].second, "stop " + std::to_string(k));
    }
    EXPECT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints()), ReverseStop::Start);
    EXPECT_EQ(m_history.Position(), m_history.Earliest());
    EXPECT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints()), ReverseStop::None);
}

TEST_F(HistoryTest, ReverseRunTakesAnExtraStopLikeAWatchpoint)
{
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    Run(200000);
    // The last step after which RAM byte 0x80 (the loop counter) became a multiple of 16.
    struct Watch {
        uint8_t last = 0;
        static bool Stop(const Chip& a_chip, void* a_context)
        {
            auto& self = *static_cast<Watch*>(a_context);
            const uint8_t v = a_chip.ChipMemory[0x80];
            const bool stop = v != self.last && (v & 15) == 0;
            self.last = v;
            return stop;
        }
    } watch;
    watch.last = GetChip().ChipMemory[0x80];
    ASSERT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints(), &Watch::Stop, &watch), ReverseStop::Condition);
    EXPECT_EQ(GetChip().ChipMemory[0x80] & 15, 0);
    const uint64_t at = m_history.Position();
    // One step further back the byte still had its earlier value.
    const uint8_t v = GetChip().ChipMemory[0x80];
    ASSERT_TRUE(m_history.StepBack());
    EXPECT_NE(GetChip().ChipMemory[0x80], v);
    EXPECT_LT(m_history.Position(), at);
}

TEST_F(HistoryTest, ReverseRunStopsAtTheAccessesTheWatchpointsStoppedAtOnTheWayForward)
{
    // The interrupt handler counts its entries in 86H; a watchpoint on writes there stops
    // two runs and then a single step; Reverse Run comes back to each of those steps.
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    Watchpoint counter;
    counter.first = counter.last = 0x86;
    counter.kind = WATCH_WRITE;
    m_machine.GetBreakPoints().AddWatchpoint(counter);
    RunControl& run = m_machine.GetRunControl();
    struct Stop {
        uint64_t position;
        std::string line;
        MachineSnapshot machine;
    };
    std::vector<Stop> stops;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Run(UINT64_MAX / 2), RunEnd::Watchpoint);
        stops.push_back({m_history.Position(), run.WatchStop(), Capture()});
    }
    Step();
    for (int i = 0; i < 100000 && run.WatchStop().empty(); ++i) Step();
    ASSERT_FALSE(run.WatchStop().empty());
    ASSERT_GT(m_history.Position(), stops.back().position);
    stops.push_back({m_history.Position(), run.WatchStop(), Capture()});
    for (int i = 0; i < 30; ++i) Step();
    for (size_t k = stops.size(); k-- > 0;) {
        ASSERT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints()), ReverseStop::Watchpoint) << k;
        EXPECT_EQ(m_history.Position(), stops[k].position) << k;
        EXPECT_EQ(m_history.WatchStop(), stops[k].line) << k;
        ExpectSame(stops[k].machine, "watch stop " + std::to_string(k));
    }
    // Before the first stop the handler never ran: back to the start, and no line.
    EXPECT_EQ(m_history.ReverseContinue(m_machine.GetBreakPoints()), ReverseStop::Start);
    EXPECT_EQ(m_history.WatchStop(), "");
    // The watchpoints were only lent to the search: going forward again stops at the
    // first write as before.
    EXPECT_EQ(Run(UINT64_MAX / 2), RunEnd::Watchpoint);
    EXPECT_EQ(m_history.Position(), stops[0].position);
}

TEST_F(HistoryTest, ReverseRunPassesLogPointsWithoutWritingOrCountingAgain)
{
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    BreakPointList& list = m_machine.GetBreakPoints();
    BreakPointInfo info{sizeof(BreakPointInfo), BP_ADDRESS | BP_ENABLED, HANDLER, nullptr, 1};
    ASSERT_EQ(list.AddBreakPoint(&info), BP_S_OK);
    BreakCondition rule;
    std::string error;
    ASSERT_TRUE(CompileBreakCondition("", "", "tick", ExprSymbolLookup{}, rule, error)) << error;
    ASSERT_TRUE(list.SetCondition(HANDLER, std::move(rule)));
    struct Log {
        int messages = 0;
        static void Write(const char*, void* a_context) { ++static_cast<Log*>(a_context)->messages; }
    } log;
    list.SetLogSink(&Log::Write, &log);
    ASSERT_EQ(Run(300000), RunEnd::CycleLimit);
    const int written = log.messages;
    const uint32_t hits = list.Hits(HANDLER);
    ASSERT_GT(written, 0);
    EXPECT_EQ(m_history.ReverseContinue(list), ReverseStop::Start);
    EXPECT_EQ(log.messages, written);
    EXPECT_EQ(list.Hits(HANDLER), hits);
    list.SetLogSink(nullptr, nullptr);
}

TEST_F(HistoryTest, AnEditIsPartOfTheHistoryAndGoingForwardFromEarlierForgetsTheRest)
{
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    Run(100000);
    const MachineSnapshot beforeEdit = Capture();
    const uint64_t editAt = m_history.Position();
    // As the views do it: the history hears of the edit before it is made.
    m_history.NoteEdit();
    GetChip().ChipMemory[0x1900] = 0x5A;
    GetChip().Cpu.A = 0xA5;
    GetChip().Per.TotalCycles = 0; // the cycle count set back, as "ResetCycleCount" does
    const MachineSnapshot edited = Capture();
    Run(100000);
    const MachineSnapshot end = Capture();
    const uint64_t endAt = m_history.Position();

    ASSERT_TRUE(m_history.GoTo(editAt));
    ExpectSame(edited, "at the edit");
    ASSERT_TRUE(m_history.StepBack());
    ASSERT_TRUE(m_history.GoTo(editAt));
    ExpectSame(edited, "at the edit again");
    ASSERT_TRUE(m_history.GoTo(endAt));
    ExpectSame(end, "the end");
    // One step before the edit: the machine without it.
    ASSERT_TRUE(m_history.GoTo(editAt));
    ASSERT_TRUE(m_history.StepBack());
    EXPECT_NE(GetChip().ChipMemory[0x1900], 0x5A);
    (void)beforeEdit;
    // Going on from there forgets the edit and the run after it.
    Step();
    EXPECT_EQ(m_history.Newest(), m_history.Position());
    EXPECT_FALSE(m_history.GoTo(endAt));
}

TEST_F(HistoryTest, AResetDuringARunIsPartOfTheHistory)
{
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    Run(100000);
    // A reset request served by the next run at its first step.
    m_history.BeforeRun();
    struct Once {
        RunControl* run;
        int steps = 0;
        static bool After(const Chip&, void* a_context)
        {
            auto& self = *static_cast<Once*>(a_context);
            if (++self.steps == 1000) self.run->RequestReset();
            return self.steps == 30000;
        }
    } once{&m_machine.GetRunControl()};
    RunOptions run;
    run.paced = false;
    run.stopWhen = &Once::After;
    run.stopContext = &once;
    m_machine.GetRunControl().RunOnThisThread(run);
    m_history.AfterRun();
    const MachineSnapshot end = Capture();
    const uint64_t endAt = m_history.Position();
    EXPECT_LT(GetChip().Per.TotalCycles, endAt); // the count began again at the reset
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(m_history.StepBack());
    ASSERT_TRUE(m_history.GoTo(m_history.Earliest()));
    ASSERT_TRUE(m_history.GoTo(endAt));
    ExpectSame(end, "the end");
}

TEST_F(HistoryTest, TheDepthAndTheMemoryLimitDropTheOldestSnapshots)
{
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    m_history.SetLimits(HistoryLimits{1'000'000, size_t(256) << 20, 50'000});
    Run(5'000'000);
    EXPECT_LE(m_history.Position() - m_history.Earliest(), 1'000'000u + 100'000u);
    EXPECT_GE(m_history.Position() - m_history.Earliest(), 1'000'000u - 100'000u);
    const size_t snapshot = 80 * 1024;
    m_history.SetLimits(HistoryLimits{100'000'000, 10 * snapshot + PROGRAM_IMAGE_SIZE, 50'000});
    Run(5'000'000);
    EXPECT_LE(m_history.Bytes(), 10 * snapshot + PROGRAM_IMAGE_SIZE);
    EXPECT_GE(m_history.SnapshotCount(), 5u);
    // What is left still leads back.
    ASSERT_TRUE(m_history.GoTo(m_history.Earliest()));
    ASSERT_TRUE(m_history.StepBack() == false);
}

TEST_F(HistoryTest, NothingToGoBackToBeforeTheFirstStep)
{
    EXPECT_FALSE(m_history.CanStepBack());
    EXPECT_FALSE(m_history.StepBack());
    Load(Firmware(kCases[1].setup, kCases[1].loop));
    EXPECT_FALSE(m_history.CanStepBack());
    Step();
    EXPECT_TRUE(m_history.CanStepBack());
    m_history.Clear();
    EXPECT_FALSE(m_history.CanStepBack());
    EXPECT_TRUE(m_history.IsEmpty());
}

} // namespace
