/*
 * Encodes one instruction, from its mnemonic and parsed operand, into opcode and operand bytes.
 * EncodeInstruction evaluates the operand tokens through the caller's evaluator. While a_choice is
 * still Undefined, Encoder::ChooseMode turns the operand's shape into an addressing mode; Encode
 * then fills the bytes. Mode lookups go through FindOpcode, and the length comes from
 * InstructionLengthTable for the chosen opcode. Values not yet known leave zero bytes, so an early
 * pass can still size and place the instruction. BRK is handled apart from the lookup, with opcode
 * 00H.
 */
#include "tools/zqasm/InstructionEncoder.h"

#include "tools/zqasm/ValueFormat.h"

namespace zqasm {

namespace {

using M = AddressingMode;

// ASCII-only upper-casing. Every mnemonic comparison here goes through it, so letter case never
// matters.
std::string Upper(const std::string& a_text)
{
    std::string s = a_text;
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return s;
}

class Encoder {
public:
    Encoder(const std::string& a_mnemonic, const OperandSyntax& a_operand, uint32_t a_pc,
            std::string& a_error)
        : m_mn(Upper(a_mnemonic)), m_op(a_operand), m_pc(a_pc), m_error(a_error)
    {
    }

    bool Has(M a_mode) const { return FindOpcode(m_mn, a_mode).has_value(); }

    bool Fail(const std::string& a_message)
    {
        m_error = a_message;
        return false;
    }

    bool ChooseMode(const ExpressionValue& a_first, ModeChoice& a_choice)
    {
        M mode = M::Undefined;
        // Each shape tries modes in a fixed order. No operand prefers Implied over Accumulator. An
        // indirect operand prefers the zp form, so a value above FFH there fails in ZeroPage
        // instead of falling back to abs.
        switch (m_op.shape) {
        case OperandShape::None:
            if (Has(M::Implied)) mode = M::Implied;
            else if (Has(M::Accumulator)) mode = M::Accumulator;
            else return Fail("'" + m_mn + "' needs an operand");
            break;
        case OperandShape::Accumulator:
            if (!Has(M::Accumulator)) return Fail("'" + m_mn + "' has no accumulator form");
            mode = M::Accumulator;
            break;
        case OperandShape::Immediate:
            // BRK with '#byte' is encoded as Implied, with that byte placed second.
            if (m_mn == "BRK") mode = M::Implied;
            else if (Has(M::Immediate)) mode = M::Immediate;
            else return Fail("'" + m_mn + "' has no immediate form");
            break;
        case OperandShape::Indirect:
            if (Has(M::ZeroPageIndirect)) mode = M::ZeroPageIndirect;
            else if (Has(M::AbsoluteIndirect)) mode = M::AbsoluteIndirect;
            else return Fail("'" + m_mn + "' has no indirect form");
            break;
        case OperandShape::IndexedX:
            if (!Has(M::AbsoluteX)) return Fail("'" + m_mn + "' has no abs,X form");
            mode = M::AbsoluteX;
            break;
        case OperandShape::Pair:
            if (!Has(M::ZeroPageRelative)) return Fail("'" + m_mn + "' takes one operand");
            mode = M::ZeroPageRelative;
            break;
        case OperandShape::Plain:
            if (!ChoosePlain(a_first, mode)) return false;
            break;
        }
        a_choice.mode = mode;
        // BRK's length is that of opcode 00H, whichever mode was chosen.
        a_choice.length = m_mn == "BRK" ? InstructionLengthTable[0x00]
                                        : InstructionLengthTable[*FindOpcode(m_mn, mode)];
        return true;
    }

    bool Encode(const ModeChoice& a_choice, const ExpressionValue& a_first,
                const ExpressionValue& a_second, std::vector<uint8_t>& a_bytes)
    {
        const M mode = a_choice.mode;
        const uint8_t opcode = m_mn == "BRK" ? 0x00 : *FindOpcode(m_mn, mode);
        // Zero-filled first, so any field whose value is still unknown stays 00H.
        a_bytes.assign(a_choice.length, 0);
        a_bytes[0] = opcode;
        switch (mode) {
        case M::Undefined:
        case M::Accumulator: return true;
        case M::Implied:
            // BRK's second byte is skipped by the CPU; a handler may read it as a code.
            if (m_op.shape == OperandShape::Immediate) return Byte(a_first, a_bytes[1]);
            return true;
        case M::Immediate: return Byte(a_first, a_bytes[1]);
        case M::ZeroPage:
        case M::ZeroPageIndirect: return ZeroPage(a_first, a_bytes[1]);
        case M::Absolute:
        case M::AbsoluteX:
        case M::AbsoluteIndirect: return Word(a_first, a_bytes[1], a_bytes[2]);
        // The offset counts from the next instruction, which is 2 bytes on for a branch and 3 for
        // the zp,target form.
        case M::Relative: return Offset(m_op.first, a_first, m_pc + 2, a_bytes[1]);
        case M::ZeroPageRelative:
            return ZeroPage(a_first, a_bytes[1]) &&
                   Offset(m_op.second, a_second, m_pc + 3, a_bytes[2]);
        }
        return true;
    }

private:
    bool ChoosePlain(const ExpressionValue& a_first, M& a_mode)
    {
        // Order matters here. A branch mnemonic always takes Relative, and a zp,target mnemonic
        // written with one operand is rejected.
        if (Has(M::Relative)) {
            a_mode = M::Relative;
        } else if (Has(M::ZeroPageRelative)) {
            return Fail("'" + m_mn + "' needs a zero-page address and a branch target (zp,target)");
        } else if (Has(M::ZeroPage) && Has(M::Absolute)) {
            // Example: 'LDA 10H' gets zp. A label defined further down, or a negative value, gets
            // abs, and that choice is kept even if the value later fits in a byte.
            const bool fits = a_first.Known() && a_first.value >= 0 && a_first.value <= 0xFF;
            a_mode = fits ? M::ZeroPage : M::Absolute;
        } else if (Has(M::ZeroPage)) {
            a_mode = M::ZeroPage;
        } else if (Has(M::Absolute)) {
            a_mode = M::Absolute;
        } else if (Has(M::Implied) || Has(M::Accumulator)) {
            return Fail("'" + m_mn + "' takes no operand");
        } else {
            return Fail("'" + m_mn + "' has no zp or abs form");
        }
        return true;
    }

    bool Byte(const ExpressionValue& a_v, uint8_t& a_out)
    {
        if (!a_v.Known()) return true;
        // Signed and unsigned bytes are both accepted, so -1 is stored as FFH.
        if (a_v.value < -128 || a_v.value > 0xFF) {
            return Fail("value " + ValueText(a_v.value) + " does not fit in a byte");
        }
        a_out = uint8_t(a_v.value & 0xFF);
        return true;
    }

    bool ZeroPage(const ExpressionValue& a_v, uint8_t& a_out)
    {
        if (!a_v.Known()) return true;
        if (a_v.value < 0 || a_v.value > 0xFF) {
            return Fail("zero-page address " + ValueText(a_v.value) + " out of range (00H-FFH)");
        }
        a_out = uint8_t(a_v.value);
        return true;
    }

    bool Word(const ExpressionValue& a_v, uint8_t& a_low, uint8_t& a_high)
    {
        if (!a_v.Known()) return true;
        if (a_v.value < 0 || a_v.value > 0xFFFF) {
            return Fail("address " + ValueText(a_v.value) + " out of range (0000H-FFFFH)");
        }
        a_low = uint8_t(a_v.value & 0xFF);
        a_high = uint8_t(a_v.value >> 8);
        return true;
    }

    // A target, or an offset when the operand begins with a sign.
    bool Offset(const std::vector<Token>& a_tokens, const ExpressionValue& a_v, uint32_t a_next,
                uint8_t& a_out)
    {
        if (!a_v.Known()) return true;
        const bool signedForm = !a_tokens.empty() && (a_tokens[0].Is('+') || a_tokens[0].Is('-'));
        int64_t offset = a_v.value;
        if (!signedForm) {
            if (a_v.value < 0 || a_v.value > 0xFFFF) {
                return Fail("branch target " + ValueText(a_v.value) + " out of range (0000H-FFFFH)");
            }
            // Example: target 7FF0H from next 8002H gives -18, stored as EEH.
            offset = a_v.value - int64_t(a_next);
        }
        if (offset < -128 || offset > 127) {
            // A positive offset gets an explicit '+' in the message, matching how signed operands
            // are written.
            std::string text = (offset > 0 ? "+" : "") + std::to_string(offset);
            if (signedForm) return Fail("branch offset " + text + " out of range (-128..+127)");
            return Fail("branch out of range: " + AddressText(uint32_t(a_v.value)) + " is " +
                        text + " bytes from the next instruction (-128..+127)");
        }
        a_out = uint8_t(offset & 0xFF);
        return true;
    }

    std::string m_mn;
    const OperandSyntax& m_op;
    uint32_t m_pc;
    std::string& m_error;
};

} // namespace

bool IsMnemonic(const std::string& a_name)
{
    const std::string mn = Upper(a_name);
    // Longer names are rejected before the scan. Table entries are MNEMONIC_LENGTH characters
    // padded with spaces, and the spaces are trimmed before comparing.
    if (mn.empty() || mn.size() > MNEMONIC_LENGTH) return false;
    for (const OpcodeInfo& e : DefinedOpcodes) {
        std::string_view entry(e.mnemonic, MNEMONIC_LENGTH);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        if (entry == mn) return true;
    }
    return false;
}

bool EncodeInstruction(const std::string& a_mnemonic, const OperandSyntax& a_operand,
                       uint32_t a_pc, const OperandEvaluator& a_evaluate, bool a_final,
                       ModeChoice& a_choice, std::vector<uint8_t>& a_bytes, std::string& a_error)
{
    Encoder encoder(a_mnemonic, a_operand, a_pc, a_error);
    ExpressionValue first;
    ExpressionValue second;
    // With the accumulator shape, the first operand is not evaluated as a value.
    if (a_operand.shape != OperandShape::Accumulator && !a_operand.first.empty() &&
        !a_evaluate(a_operand.first, first, a_error)) {
        return false;
    }
    if (!a_operand.second.empty() && !a_evaluate(a_operand.second, second, a_error)) return false;
    // Only the first call chooses. Later calls reuse the stored mode and length, so the
    // instruction keeps its size and no label shifts.
    if (a_choice.mode == AddressingMode::Undefined && !encoder.ChooseMode(first, a_choice)) {
        return false;
    }
    if (a_final) {
        // An empty second operand counts as known. The first unresolved name found is reported,
        // checking the first operand before the second.
        for (const ExpressionValue* v : {&first, &second}) {
            if (!v->Known()) return encoder.Fail("undefined label '" + v->unresolved + "'");
        }
    }
    return encoder.Encode(a_choice, first, second, a_bytes);
}

} // namespace zqasm
