// The expression language against a table of texts and one machine state, and its
// refusals with their positions.
#include "debug/Expression.h"

#include <gtest/gtest.h>

#include <memory>

#include "chip/Chip.h"
#include "debug/LogMessage.h"

namespace {

class ExpressionTest : public ::testing::Test {
protected:
    ExpressionTest()
    {
        Chip& c = *chip;
        c.Cpu.A = 0xFF;
        c.Cpu.X = 3;
        c.Cpu.SP = 0xF0;
        c.Cpu.PC = 0x8123;
        c.Cpu.N = true;
        c.Cpu.V = false;
        c.Cpu.B = false;
        c.Cpu.D = false;
        c.Cpu.I = true;
        c.Cpu.Z = false;
        c.Cpu.C = true;
        c.Per.TotalCycles = 123456;
        // These bytes give w[buffer] = 122AH, and 1803H is buffer + X with X = 3, giving 77H.
        c.ChipMemory[0x1800] = 0x2A;
        c.ChipMemory[0x1801] = 0x12;
        c.ChipMemory[0x1803] = 0x77;
        c.ChipMemory[0x0E] = 0x06; // IER
        // These two bytes test wrapping: w[0FFFFH] takes its high byte from 0000H, giving 5634H,
        // and [10000H] reads 0000H.
        c.ChipMemory[0xFFFF] = 0x34;
        c.ChipMemory[0x0000] = 0x56;
    }

    static bool Symbols(const std::string& name, int32_t& value)
    {
        // PC == loop + 113H holds because 8010H + 113H = 8123H, and "Ticks.lo" checks a name
        // containing a dot.
        if (name == "loop") { value = 0x8010; return true; }
        if (name == "buffer") { value = 0x1800; return true; }
        if (name == "Ticks.lo") { value = 0x1801; return true; }
        return false;
    }

    int64_t Eval(const char* text, int64_t value = 0)
    {
        Expression e;
        ExprError error;
        // The form of a watchpoint's condition, where "value" is known.
        EXPECT_TRUE(e.Compile(text, &Symbols, error, true)) << text << ": " << error.Message();
        return e.Evaluate(ExprContext{*chip, value});
    }

    std::unique_ptr<Chip> chip = std::make_unique<Chip>();
};

} // namespace

TEST_F(ExpressionTest, ValuesOperatorsAndPrecedence)
{
    // Some cases traced through C precedence: "1 << 2 + 1" is 1 << 3 = 8, "A & 0FH == 0FH" is FFH
    // & 1 = 1, and "1 | 2 ^ 3 & 1" is 1 | (2 ^ 1) = 3. "A - 0100H" gives -1 because A is not
    // wrapped, and shifts of 64 or more give 0 to the left and the sign to the right.
    struct Case {
        const char* text;
        int64_t expected;
    } const cases[] = {
        // registers, flags, counters, any letter case
        {"A", 0xFF}, {"x", 3}, {"SP", 0xF0}, {"PC", 0x8123}, {"N", 1}, {"V", 0}, {"I", 1},
        {"C", 1}, {"z", 0}, {"TotalCycles", 123456}, {"value", 9},
        // numbers in every form
        {"C000H", 0xC000}, {"0c0h", 0xC0}, {"17O", 15}, {"1010b", 10}, {"192", 192},
        {"$FF", 255}, {"0xff", 255}, {"FFH", 255},
        // memory
        {"[1800H]", 0x2A}, {"[buffer+X]", 0x77}, {"w[buffer]", 0x122A}, {"[IER]", 6},
        {"w[0FFFFH]", 0x5634}, {"[10000H]", 0x56}, {"[buffer] == 2AH", 1},
        // symbols: their value
        {"loop", 0x8010}, {"Ticks.lo", 0x1801}, {"PC == loop + 113H", 1},
        // precedence as in C
        {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"1 << 2 + 1", 8}, {"A & 0FH == 0FH", 1},
        {"A == $FF && X == 3", 1}, {"A == 0 || X == 3", 1}, {"1 | 2 ^ 3 & 1", 3},
        {"2 < 3 == 1", 1}, {"-1", -1}, {"~0", -1}, {"!0", 1}, {"!!5", 1}, {"- - 2", 2},
        {"A - 0100H", -1}, {"8 >> 1 >> 1", 2}, {"5 >= 5", 1}, {"5 > 5", 0}, {"4 <= 3", 0},
        {"3 != 3", 0}, {"1 << 64", 0}, {"-8 >> 70", -1}, {"+7", 7},
        {"value & 80H", 0},
    };
    // Each text runs with value = 9, so "value" gives 9 and "value & 80H" gives 0.
    for (const Case& c : cases) EXPECT_EQ(Eval(c.text, 9), c.expected) << c.text;
}

TEST_F(ExpressionTest, BadTextsAreRefusedWithPositionAndReason)
{
    // Positions count from 0: "lop" in "A == lop" starts at 5, and a missing value or bracket is
    // reported at the end of the text.
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"A == lop", "unknown symbol 'lop' at 5"},
        {"", "a value is missing at 0"},
        {"A ==", "a value is missing at 4"},
        {"[1800H", "']' is missing at 6"},
        {"(A + 1", "')' is missing at 6"},
        {"A = 3", "unexpected '=' at 2"},
        {"12G + 1", "bad number '12G' at 0"},
        {"$", "bad number '$' at 0"},
        {"$FG", "bad number '$FG' at 0"},
        {"0x", "bad number '0x' at 0"},
        {"A # 1", "unexpected '#' at 2"},
        {"A 1", "unexpected '1' at 2"},
        {"99999999999", "bad number '99999999999' at 0"},
        {"((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))", "expression too deep at 32"},
        // "value" belongs to watchpoint conditions only
        {"A == 1 && value == 0", "unknown symbol 'value' at 10"},
    };
    for (const Case& c : cases) {
        Expression e;
        ExprError error;
        // a_value defaults to false here, so "value" is refused as an unknown symbol at 10.
        EXPECT_FALSE(e.Compile(c.text, &Symbols, error)) << c.text;
        EXPECT_EQ(error.Message(), c.message) << c.text;
        // A fresh Expression stays empty after a refusal.
        EXPECT_TRUE(e.Empty());
    }
}

TEST_F(ExpressionTest, ARefusedTextLeavesTheFormerExpression)
{
    Expression e;
    ExprError error;
    ASSERT_TRUE(e.Compile("X == 3", nullptr, error));
    // The null lookup knows no map symbols, and the refusal keeps "X == 3", which still holds with
    // X = 3.
    EXPECT_FALSE(e.Compile("X == lop", nullptr, error)); // no map: no symbols
    EXPECT_EQ(e.Text(), "X == 3");
    EXPECT_TRUE(e.IsTrue(ExprContext{*chip}));
}

TEST_F(ExpressionTest, ConstantsAreKnownWithoutAMachine)
{
    int64_t v = 0;
    ExprError error;
    EXPECT_TRUE(EvaluateConstant("buffer + 10H", &Symbols, v, error));
    EXPECT_EQ(v, 0x1810);
    // TMR0L is not in the map: as an I/O register's name, it gives its address, 10H.
    EXPECT_TRUE(EvaluateConstant("TMR0L", &Symbols, v, error));
    EXPECT_EQ(v, 0x10);
    // [buffer] reads memory, so it is refused at 0 as not constant.
    EXPECT_FALSE(EvaluateConstant("[buffer]", &Symbols, v, error));
    EXPECT_EQ(error.Message(), "a constant is needed at 0");
}

TEST_F(ExpressionTest, LongChainsStayWithinTheStack)
{
    // Left-associative chains need two stack slots however long they are.
    std::string text = "1";
    // This text has 201 terms, which would pass MAX_DEPTH if each term took its own slot.
    for (int i = 0; i < 200; ++i) text += " + 1";
    EXPECT_EQ(Eval(text.c_str()), 201);
}

TEST_F(ExpressionTest, LogMessagesFillTheirPartsIntoABuffer)
{
    // {TotalCycles} is 123456 = 1E240H, wider than a word and so unpadded, while {0-2} keeps its
    // sign as "-02H".
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"tick {[1800H]} A={A}", "tick 2AH A=FFH"},
        {"{A:d} {X:d}", "255 3"},
        {"pc {PC}", "pc 8123H"},
        {"{TotalCycles}", "1E240H"},
        {"{0-2}", "-02H"},
        {"{{literal}}", "{literal}"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        LogMessage m;
        ExprError error;
        ASSERT_TRUE(m.Compile(c.text, &Symbols, error)) << c.text << ": " << error.Message();
        char buffer[64];
        m.Format(ExprContext{*chip}, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
    char small[8];
    LogMessage m;
    ExprError error;
    ASSERT_TRUE(m.Compile("A={A} and more", nullptr, error));
    // Eight bytes leave room for 7 characters: "A=", "FFH", then " a" from " and more".
    EXPECT_EQ(m.Format(ExprContext{*chip}, small, sizeof small), 7u);
    EXPECT_STREQ(small, "A=FFH a");

    EXPECT_FALSE(m.Compile("tick {[lop]}", &Symbols, error));
    // The position 7 counts from the whole text: the '{' at 5, plus 1, plus 1 inside "[lop]".
    EXPECT_EQ(error.Message(), "unknown symbol 'lop' at 7");
    EXPECT_FALSE(m.Compile("open {A", &Symbols, error));
    EXPECT_EQ(error.Message(), "'}' is missing at 5");
    // Both refusals leave the last accepted text in place.
    EXPECT_EQ(m.Text(), "A={A} and more");
}
