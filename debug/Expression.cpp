/*
 * Compiles a debugger expression text into postfix code once, then evaluates that code against a
 * chip as often as needed. ExprParser reads the text by recursive descent, one precedence level
 * per call, and resolves each name to a machine read, a symbol, a register index or a number text.
 * While it emits instructions it tracks the depth of the evaluation stack, so Run can use a fixed
 * array. Compile keeps code and text only on success, and EvaluateConstant runs code that reads
 * nothing from a chip.
 */
#include "debug/Expression.h"

#include <cctype>
#include <cstring>

#include "chip/Chip.h"
#include "chip/RegisterNames.h"
#include "utility/LException.h"
#include "utility/ValueText.h"

// ---- parsing ------------------------------------------------------------------------------
//
// Recursive descent, one function per precedence level, emitting postfix code as it goes.
// The depth of the evaluation stack is tracked while emitting; nesting is bounded by
// MAX_DEPTH, which also bounds the parser's own recursion.

class ExprParser {
public:
    // m_symbols is kept by reference, so the lookup must outlive the parser; a_value decides
    // whether VALUE is a machine name.
    ExprParser(std::string_view a_text, const ExprSymbolLookup& a_symbols, bool a_value)
        : m_text(a_text), m_symbols(a_symbols), m_value(a_value)
    {
    }

    bool Parse(std::vector<ExprInstruction>& a_code, ExprError& a_error)
    {
        try {
            Binary(0);
            SkipBlanks();
            // Binary(0) stops at the first text it cannot continue with, so anything left over is
            // reported here; for "1)" that is the ')'.
            if (m_pos < m_text.size()) Fail(m_pos, "unexpected '" + std::string(1, m_text[m_pos]) + "'");
        } catch (const ExprError& e) {
            a_error = e;
            return false;
        }
        a_code = std::move(m_code);
        return true;
    }

private:
    struct BinaryOperator {
        const char* text;
        int level; // 0 binds loosest
        ExprOp op;
    };
    // Longer spellings first, so that "<<" is not read as "<".
    static constexpr BinaryOperator OPERATORS[] = {
        {"||", 0, ExprOp::LogicalOr}, {"&&", 1, ExprOp::LogicalAnd}, {"==", 5, ExprOp::Equal},
        {"!=", 5, ExprOp::NotEqual},  {"<<", 7, ExprOp::ShiftLeft},  {">>", 7, ExprOp::ShiftRight},
        {"<=", 6, ExprOp::LessEqual}, {">=", 6, ExprOp::GreaterEqual}, {"<", 6, ExprOp::Less},
        {">", 6, ExprOp::Greater},    {"|", 2, ExprOp::BitOr},       {"^", 3, ExprOp::BitXor},
        {"&", 4, ExprOp::BitAnd},     {"+", 8, ExprOp::Add},         {"-", 8, ExprOp::Subtract},
        {"*", 9, ExprOp::Multiply},
    };
    // Operands of prefix operators are parsed at this level, so "-A + 1" negates A alone.
    static constexpr int UNARY_LEVEL = 10;

    [[noreturn]] static void Fail(size_t a_position, std::string a_reason)
    {
        throw ExprError{a_position, std::move(a_reason)};
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }

    const BinaryOperator* PeekOperator()
    {
        SkipBlanks();
        for (const BinaryOperator& o : OPERATORS) {
            const size_t n = std::strlen(o.text);
            if (m_text.substr(m_pos, n) == o.text) return &o;
        }
        return nullptr;
    }

    void Emit(ExprOp a_op, int64_t a_value = 0)
    {
        m_code.push_back({a_op, a_value});
        // Ops up to Value push one value, and ops from Multiply on take two values and leave one.
        // The unary ops in between change the top in place, matching how Run executes them.
        if (a_op <= ExprOp::Value) {
            // Counting here bounds the evaluation stack, so a stack of MAX_DEPTH values in Run
            // suffices.
            if (++m_depth > Expression::MAX_DEPTH) Fail(m_pos, "expression too deep");
        } else if (a_op >= ExprOp::Multiply) {
            --m_depth; // two values make one
        }
    }

    void Binary(int a_level)
    {
        if (a_level == UNARY_LEVEL) {
            Unary();
        } else {
            Binary(a_level + 1);
            // The loop makes operators of one level group to the left: "1 - 2 - 3" emits 1 2
            // Subtract 3 Subtract. A looser operator ends the loop for a caller, so "1 + 2 * 3"
            // emits 1 2 3 Multiply Add.
            for (const BinaryOperator* o = PeekOperator(); o != nullptr && o->level == a_level; o = PeekOperator()) {
                m_pos += std::strlen(o->text);
                Binary(a_level + 1);
                Emit(o->op);
            }
        }
    }

    // Brackets and prefix operators nest the parser's recursion; bound it.
    void Nested(size_t a_position, int a_level)
    {
        // m_nesting bounds the recursion for brackets and prefix operators, which the evaluation
        // depth alone misses; "((((1))))" and "----1" each push only one value.
        if (++m_nesting > Expression::MAX_DEPTH) Fail(a_position, "expression too deep");
        Binary(a_level);
        --m_nesting;
    }

    void Unary()
    {
        SkipBlanks();
        // Reached when the text ends after an operator; for "value ==" the error is at position 8.
        if (m_pos >= m_text.size()) Fail(m_pos, "a value is missing");
        const char c = m_text[m_pos];
        ExprOp op;
        switch (c) {
        case '-': op = ExprOp::Negate; break;
        case '!': op = ExprOp::Not; break;
        case '~': op = ExprOp::Complement; break;
        case '+': ++m_pos; Nested(m_pos - 1, UNARY_LEVEL); return;
        default: Primary(); return;
        }
        ++m_pos;
        Nested(m_pos - 1, UNARY_LEVEL);
        Emit(op);
    }

    void Expect(char a_c)
    {
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != a_c) Fail(m_pos, std::string("'") + a_c + "' is missing");
        ++m_pos;
    }

    static bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
    static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

    void Primary()
    {
        const size_t start = m_pos;
        const char c = m_text[m_pos];
        if (c == '(') {
            ++m_pos;
            Nested(start, 0);
            Expect(')');
        } else if (c == '[') {
            ++m_pos;
            Nested(start, 0);
            Expect(']');
            Emit(ExprOp::Byte);
        } else if ((c == 'w' || c == 'W') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '[') {
            m_pos += 2;
            Nested(start, 0);
            Expect(']');
            Emit(ExprOp::Word);
        } else if (c == '$') {
            ++m_pos;
            Emit(ExprOp::Const, HexDigits(start, m_pos));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            Number(start);
        } else if (IsNameStart(c)) {
            Name(start);
        } else {
            Fail(start, "unexpected '" + std::string(1, c) + "'");
        }
    }

    int64_t HexDigits(size_t a_start, size_t a_from)
    {
        size_t end = a_from;
        while (end < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[end]))) ++end;
        // Refuses an empty digit run, more than 8 digits (beyond 32 bits), or digits running into
        // a name character, as in "$FFH"; the error quotes the whole token.
        if (end == a_from || end - a_from > 8 || (end < m_text.size() && IsNameChar(m_text[end]))) {
            while (end < m_text.size() && IsNameChar(m_text[end])) ++end;
            Fail(a_start, "bad number '" + std::string(m_text.substr(a_start, end - a_start)) + "'");
        }
        m_pos = end;
        return int64_t(uint32_t(HexStrToInt(m_text.data() + a_from, int32_t(end - a_from))));
    }

    void Number(size_t a_start)
    {
        // "0x" starts hexadecimal digits. Otherwise the whole run of name characters is one token,
        // so "1800H", "17O" and "101B" each reach ValueText whole.
        if (m_text.substr(a_start, 2) == "0x" || m_text.substr(a_start, 2) == "0X") {
            Emit(ExprOp::Const, HexDigits(a_start, a_start + 2));
            return;
        }
        size_t end = a_start;
        while (end < m_text.size() && IsNameChar(m_text[end])) ++end;
        int64_t value = 0;
        if (!ValueText(a_start, end, value)) {
            Fail(a_start, "bad number '" + std::string(m_text.substr(a_start, end - a_start)) + "'");
        }
        m_pos = end;
        Emit(ExprOp::Const, value);
    }

    // The chip's value texts: H, O, B suffix or decimal digits.
    bool ValueText(size_t a_start, size_t a_end, int64_t& a_value) const
    {
        const std::string text(m_text.substr(a_start, a_end - a_start));
        const char last = char(std::toupper(static_cast<unsigned char>(text.back())));
        // Without a suffix, every character must be a decimal digit; a limit of 10 digits keeps
        // stoll within int64 before the 32-bit range check.
        if (last != 'H' && last != 'O' && last != 'B') {
            for (char d : text) {
                if (!std::isdigit(static_cast<unsigned char>(d))) return false;
            }
            if (text.size() > 10) return false;
            a_value = std::stoll(text);
            return a_value <= int64_t(UINT32_MAX);
        }
        // With a suffix, at least one digit is needed, and 33 characters allow 32 binary digits
        // plus 'B'. An LException from the conversion counts as a bad number.
        if (text.size() < 2 || text.size() > 33) return false;
        try {
            a_value = int64_t(uint32_t(StrToIntBySuffix(text.c_str(), int32_t(text.size()))));
        } catch (const LException&) {
            return false;
        }
        return true;
    }

    void Name(size_t a_start)
    {
        size_t end = a_start;
        while (end < m_text.size() && IsNameChar(m_text[end])) ++end;
        // The name keeps its case for the symbol lookup, while machine and register names are
        // compared in upper case.
        const std::string name(m_text.substr(a_start, end - a_start));
        m_pos = end;
        std::string upper = name;
        for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));

        static constexpr struct {
            const char* name;
            ExprOp op;
        } MACHINE_NAMES[] = {
            {"A", ExprOp::RegA},      {"X", ExprOp::RegX},      {"SP", ExprOp::RegSP},
            {"PC", ExprOp::RegPC},    {"N", ExprOp::FlagN},     {"V", ExprOp::FlagV},
            {"B", ExprOp::FlagB},     {"D", ExprOp::FlagD},     {"I", ExprOp::FlagI},
            {"Z", ExprOp::FlagZ},     {"C", ExprOp::FlagC},     {"TOTALCYCLES", ExprOp::TotalCycles},
            {"VALUE", ExprOp::Value},
        };
        for (const auto& m : MACHINE_NAMES) {
            // Machine names are checked first, so a symbol named A or PC is never reached. VALUE
            // counts only when compiling for a value; otherwise it falls through to the lookups
            // below.
            if (upper == m.name && (m.op != ExprOp::Value || m_value)) {
                Emit(m.op);
                return;
            }
        }
        int32_t symbol = 0;
        if (m_symbols && m_symbols(name, symbol)) {
            Emit(ExprOp::Const, symbol);
            return;
        }
        // A chip register name becomes its index in the register name table, as a constant.
        for (uint32_t r = 0; r < REGISTER_NAME_COUNT; ++r) {
            if (upper == RegisterName(r)) {
                Emit(ExprOp::Const, r);
                return;
            }
        }
        int64_t value = 0;
        // Hexadecimal texts that start with a letter, such as C000H, get here only after every
        // name lookup has missed.
        if (ValueText(a_start, end, value)) { // C000H, FFH
            Emit(ExprOp::Const, value);
            return;
        }
        Fail(a_start, "unknown symbol '" + name + "'");
    }

    std::string_view m_text;
    const ExprSymbolLookup& m_symbols;
    const bool m_value;
    std::vector<ExprInstruction> m_code;
    size_t m_pos = 0;
    size_t m_depth = 0;
    size_t m_nesting = 0;
};

bool Expression::Compile(std::string_view a_text, const ExprSymbolLookup& a_symbols, ExprError& a_error,
                         bool a_value)
{
    std::vector<ExprInstruction> code;
    if (!ExprParser(a_text, a_symbols, a_value).Parse(code, a_error)) return false;
    // On failure the expression keeps its former code and text; the text is stored as given,
    // blanks included.
    m_code = std::move(code);
    m_text = std::string(a_text);
    return true;
}

bool Expression::IsConstant() const
{
    for (const ExprInstruction& i : m_code) {
        // Leaves are ordered up to Value, which is below Word. So any register, flag, cycle, Value
        // or Word read makes the expression need a chip, while Const does not.
        if (i.op != ExprOp::Const && i.op <= ExprOp::Word) return false;
    }
    return true;
}

// ---- evaluation ---------------------------------------------------------------------------

int64_t Expression::Evaluate(const ExprContext& a_context) const
{
    return Run(&a_context.chip, a_context.value);
}

int64_t Expression::Run(const Chip* a_pChip, int64_t a_value) const
{
    int64_t stack[MAX_DEPTH];
    size_t top = 0; // number of values on the stack; the parser saw to it that it suffices
    for (const ExprInstruction& i : m_code) {
        if (i.op <= ExprOp::Value) {
            int64_t v = i.value;
            // Const carries its number in the instruction and Value comes from the caller; every
            // other leaf reads the chip, and the default case is TotalCycles.
            if (i.op != ExprOp::Const && i.op != ExprOp::Value) {
                const CpuState& cpu = a_pChip->Cpu;
                switch (i.op) {
                case ExprOp::RegA: v = cpu.A; break;
                case ExprOp::RegX: v = cpu.X; break;
                case ExprOp::RegSP: v = cpu.SP; break;
                case ExprOp::RegPC: v = cpu.PC; break;
                case ExprOp::FlagN: v = cpu.N; break;
                case ExprOp::FlagV: v = cpu.V; break;
                case ExprOp::FlagB: v = cpu.B; break;
                case ExprOp::FlagD: v = cpu.D; break;
                case ExprOp::FlagI: v = cpu.I; break;
                case ExprOp::FlagZ: v = cpu.Z; break;
                case ExprOp::FlagC: v = cpu.C; break;
                default: v = a_pChip->Per.TotalCycles; break;
                }
            } else if (i.op == ExprOp::Value) {
                v = a_value;
            }
            stack[top++] = v;
            continue;
        }
        int64_t& a = stack[top - 1];
        switch (i.op) {
        // Byte reads the ChipMemory array at the 16-bit address directly, while Word goes through
        // ReadWord.
        case ExprOp::Byte: a = a_pChip->ChipMemory[uint64_t(a) & 0xFFFF]; continue;
        case ExprOp::Word: a = a_pChip->ReadWord(uint32_t(uint64_t(a) & 0xFFFF)); continue;
        // Negating in unsigned arithmetic wraps instead of overflowing a signed value, so even the
        // most negative value has a defined result.
        case ExprOp::Negate: a = int64_t(0 - uint64_t(a)); continue;
        case ExprOp::Not: a = a == 0; continue;
        case ExprOp::Complement: a = ~a; continue;
        default: break;
        }
        // b is the right operand on top; popping it leaves the left operand as the new top, which
        // receives the result.
        const int64_t b = a;
        --top;
        int64_t& l = stack[top - 1];
        const uint64_t ul = uint64_t(l), ub = uint64_t(b);
        switch (i.op) {
        case ExprOp::Multiply: l = int64_t(ul * ub); break;
        case ExprOp::Add: l = int64_t(ul + ub); break;
        case ExprOp::Subtract: l = int64_t(ul - ub); break;
        // Shift counts of 64 or more, negative ones included since they are taken as unsigned,
        // give 0, or all sign bits for a right shift of a negative value.
        case ExprOp::ShiftLeft: l = ub >= 64 ? 0 : int64_t(ul << ub); break;
        case ExprOp::ShiftRight: l = ub >= 64 ? (l < 0 ? -1 : 0) : l >> ub; break;
        case ExprOp::Less: l = l < b; break;
        case ExprOp::LessEqual: l = l <= b; break;
        case ExprOp::Greater: l = l > b; break;
        case ExprOp::GreaterEqual: l = l >= b; break;
        case ExprOp::Equal: l = l == b; break;
        case ExprOp::NotEqual: l = l != b; break;
        case ExprOp::BitAnd: l = l & b; break;
        case ExprOp::BitXor: l = l ^ b; break;
        case ExprOp::BitOr: l = l | b; break;
        // Both sides have already been evaluated; && and || only combine them, so there is no
        // short-circuit.
        case ExprOp::LogicalAnd: l = l != 0 && b != 0; break;
        case ExprOp::LogicalOr: l = l != 0 || b != 0; break;
        default: break;
        }
    }
    return top == 0 ? 0 : stack[0];
}

bool EvaluateConstant(std::string_view a_text, const ExprSymbolLookup& a_symbols, int64_t& a_value,
                      ExprError& a_error)
{
    Expression e;
    if (!e.Compile(a_text, a_symbols, a_error, false)) return false;
    if (!e.IsConstant()) {
        a_error = {0, "a constant is needed"};
        return false;
    }
    // Run gets no chip and a value of 0 here; IsConstant has already refused register, flag,
    // cycle, Value and Word reads.
    a_value = e.Run(nullptr, 0);
    return true;
}
