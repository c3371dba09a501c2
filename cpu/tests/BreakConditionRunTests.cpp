// Break points with conditions, hit rules and log messages, as a run meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunControlFixture.h"
#include "debug/BreakCondition.h"

namespace {

// LOOP_BODY is the NOP after INX, so X has already been incremented at a stop there, and the first
// stop sees X = 1. LOOP_END is the NOP after the loop.
constexpr uint16_t LOOP_BODY = 0x8003, LOOP_END = 0x8008;

class BreakConditionRunTest : public MachineFixture {
protected:
    // LDX #0; loop: INX; NOP; CPX #10; BNE loop; NOP
    void CountingLoop()
    {
        PowerOnAt(0x8000);
        Load(0x8000, {0xA2, 0x00, 0xE8, 0xEA, 0xE0, 0x0A, 0xD0, 0xFA, 0xEA});
    }
    void Rule(uint16_t address, const char* condition, const char* hits, const char* log)
    {
        BreakCondition c;
        std::string error;
        ASSERT_TRUE(CompileBreakCondition(condition, hits, log, nullptr, c, error)) << error;
        ASSERT_TRUE(breakPoints.SetCondition(address, std::move(c)));
    }
    // Each call resumes from wherever the previous one stopped, and runs to LOOP_END or the next
    // stop.
    RunEnd RunToEnd() { return run.RunOnThisThread(RunOptions{StepMode::Debug, LOOP_END, false, nullptr, nullptr}); }

    static void Collect(const char* message, void* context)
    {
        static_cast<std::vector<std::string>*>(context)->push_back(message);
    }
};

} // namespace

TEST_F(BreakConditionRunTest, AConditionStopsOnlyWhereItHoldsAndCountsOnlyThoseHits)
{
    CountingLoop();
    AddBreakPoint(LOOP_BODY);
    EXPECT_EQ(breakPoints.Condition(LOOP_BODY), nullptr);
    // The condition first holds on the third pass.
    Rule(LOOP_BODY, "X == 3", "", "");
    ASSERT_NE(breakPoints.Condition(LOOP_BODY), nullptr);
    EXPECT_EQ(breakPoints.Condition(LOOP_BODY)->condition.Text(), "X == 3");

    EXPECT_EQ(RunToEnd(), RunEnd::BreakPoint);
    EXPECT_EQ(chip.Cpu.X, 3);
    // Only hits where the condition held are counted, so the passes with X = 1 and X = 2 do not
    // count.
    EXPECT_EQ(breakPoints.Hits(LOOP_BODY), 1u);
    // Resuming with X = 3, the condition fails for X = 4 to 10, so the run reaches LOOP_END.
    EXPECT_EQ(RunToEnd(), RunEnd::RunToAddress);
    EXPECT_EQ(chip.Cpu.X, 10);
}

TEST_F(BreakConditionRunTest, HitRulesStopOnTheNthEveryNthOrFromTheNthOn)
{
    struct Case {
        const char* hits;
        // The four cases are: an empty rule stops on every pass, "4" only on the fourth hit, "%3"
        // on every third, and ">=8" from the eighth on.
        std::vector<int> stopsAtX; // X at each stop until the loop ends
    } const cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"4", {4}},
        {"%3", {3, 6, 9}},
        {">=8", {8, 9, 10}},
    };
    for (const Case& c : cases) {
        CountingLoop();
        // Removing and adding again gives each case's rule a break point that is set up afresh.
        breakPoints.RemoveBreakPoint(LOOP_BODY);
        AddBreakPoint(LOOP_BODY);
        Rule(LOOP_BODY, "", c.hits, "");
        std::vector<int> stops;
        while (RunToEnd() == RunEnd::BreakPoint) stops.push_back(chip.Cpu.X);
        EXPECT_EQ(stops, c.stopsAtX) << c.hits;
        // All ten passes count as hits whether or not they stopped.
        EXPECT_EQ(breakPoints.Hits(LOOP_BODY), 10u) << c.hits;
        breakPoints.ResetHits(LOOP_BODY);
        EXPECT_EQ(breakPoints.Hits(LOOP_BODY), 0u);
    }
}

TEST_F(BreakConditionRunTest, ALogPointWritesItsMessageInsteadOfStopping)
{
    CountingLoop();
    std::vector<std::string> messages;
    breakPoints.SetLogSink(&Collect, &messages);
    AddBreakPoint(LOOP_BODY);
    // The condition holds for odd X. The message is logged in place of a stop, so the run reaches
    // LOOP_END. By the expected text, {X:d} is decimal and {PC} is hex with H.
    Rule(LOOP_BODY, "X & 1", "", "x={X:d} pc={PC}");
    EXPECT_EQ(RunToEnd(), RunEnd::RunToAddress);
    EXPECT_EQ(messages, (std::vector<std::string>{"x=1 pc=8003H", "x=3 pc=8003H", "x=5 pc=8003H",
                                                  "x=7 pc=8003H", "x=9 pc=8003H"}));
}

TEST_F(BreakConditionRunTest, BadRuleTextsNameTheirField)
{
    struct Case {
        const char* condition;
        const char* hits;
        const char* log;
        const char* error;
    } const cases[] = {
        {"A == lop", "", "", "Condition: unknown symbol 'lop' at 5"},
        {"", "0", "", "Hit count: a hit count is a number from 1 at 0"},
        {"", "% x", "", "Hit count: a hit count is a number from 1 at 2"},
        {"", ">=99999999999", "", "Hit count: a hit count is a number from 1 at 2"},
        {"", "", "A={A", "Log: '}' is missing at 2"},
    };
    for (const Case& c : cases) {
        BreakCondition out;
        std::string error;
        EXPECT_FALSE(CompileBreakCondition(c.condition, c.hits, c.log, nullptr, out, error));
        EXPECT_EQ(error, c.error);
    }
    BreakCondition plain;
    std::string error;
    // A condition and a hit rule made only of blanks compile to a plain rule.
    ASSERT_TRUE(CompileBreakCondition("  ", " ", "", nullptr, plain, error));
    EXPECT_TRUE(plain.Plain());
}
