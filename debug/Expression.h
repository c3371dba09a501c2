// Expression: the debugger's expression language, shared by break point conditions, log
// points, watchpoint conditions, the runner's command line and the editor integration.
//
//   registers   A X SP PC          flags  N V B D I Z C      (any letter case)
//   memory      [addr]  [addr+X]   the byte at an address, read without side effects
//               w[addr]            the little-endian word at addr and addr+1
//   counters    TotalCycles        the chip's cycle counter
//   value       value              the byte a watched access wrote or read (only in the
//                                  conditions of watchpoints; elsewhere it is a name
//                                  like any other)
//   names       map symbols (their value), I/O registers by name (their address: [IER])
//   numbers     the chip's value texts C000H 17O 1010b 192, and $FF, 0xFF
//   operators   unary - ~ !, * + - << >> < <= > >= == != & ^ | && ||  (C precedence),
//               parentheses
//
// A text is parsed once, when it is entered, into postfix code; a bad text is refused
// then, with the position (counted from 0) and the reason, as in
// "unknown symbol 'lop' at 5". Evaluating the code allocates nothing and cannot fail:
// every address wraps to 16 bits, and arithmetic is on 64-bit signed values with
// comparisons giving 0 or 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Chip;

// A map symbol's value by name; false when the map has no such name.
using ExprSymbolLookup = std::function<bool(const std::string& name, int32_t& value)>;

// What an expression is evaluated against.
struct ExprContext {
    const Chip& chip;
    int64_t value = 0; // "value": the accessed byte of a watchpoint
};

struct ExprError {
    size_t position = 0;
    std::string reason;  // "unknown symbol 'lop'"
    std::string Message() const { return reason + " at " + std::to_string(position); }
};

enum class ExprOp : uint8_t {
    Const, RegA, RegX, RegSP, RegPC, FlagN, FlagV, FlagB, FlagD, FlagI, FlagZ, FlagC,
    TotalCycles, Value, Byte, Word,
    Negate, Not, Complement,
    Multiply, Add, Subtract, ShiftLeft, ShiftRight,
    Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual,
    BitAnd, BitXor, BitOr, LogicalAnd, LogicalOr,
};

struct ExprInstruction {
    ExprOp op;
    int64_t value; // Const only
};

class Expression {
public:
    // Deeper nesting is refused when the text is parsed, so evaluation needs no more.
    static constexpr size_t MAX_DEPTH = 32;

    // Parses a_text; on failure leaves *this unchanged and fills a_error. A null lookup
    // knows no map symbols. a_value: "value" names the watched access's byte.
    bool Compile(std::string_view a_text, const ExprSymbolLookup& a_symbols, ExprError& a_error,
                 bool a_value = false);

    bool Empty() const { return m_code.empty(); }
    const std::string& Text() const { return m_text; }
    // True when the value depends on nothing in the machine (an address, a count).
    bool IsConstant() const;
    int64_t Evaluate(const ExprContext& a_context) const;
    bool IsTrue(const ExprContext& a_context) const { return Evaluate(a_context) != 0; }

private:
    friend class ExprParser;
    friend bool EvaluateConstant(std::string_view, const ExprSymbolLookup&, int64_t&, ExprError&);
    // A null chip is allowed for constant code.
    int64_t Run(const Chip* a_pChip, int64_t a_value) const;
    std::string m_text;
    std::vector<ExprInstruction> m_code;
};

// One call for a text that must give a constant (an address or a range end).
bool EvaluateConstant(std::string_view a_text, const ExprSymbolLookup& a_symbols, int64_t& a_value,
                      ExprError& a_error);
