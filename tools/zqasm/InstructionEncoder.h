// InstructionEncoder: one instruction from its mnemonic and operand to its bytes, by the
// chip's opcode table.
//
// The first pass chooses the addressing mode and so the length; the second pass keeps
// that choice, so that no label moves between the passes. Where an instruction has both
// a zp and an abs form, zp is chosen when the value is known in the first pass and below
// 100H; a name defined further down gives abs. There is no zp,X mode on this chip, so
// "e,X" is always abs,X.
//
// Branch operands are targets (a label or an address), or, when they begin with a sign,
// offsets from the next instruction as the disassembler prints them ("+05H", "-03H").
// BRK takes an optional "#byte" for its second byte (00H otherwise).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpu/OpcodeTable.h"
#include "tools/zqasm/Expression.h"
#include "tools/zqasm/Operand.h"

namespace zqasm {

// The mode the first pass chose; Undefined before that.
struct ModeChoice {
    AddressingMode mode = AddressingMode::Undefined;
    uint8_t length = 0;
};

// Evaluates one operand's tokens at the current line.
using OperandEvaluator =
    std::function<bool(const std::vector<Token>&, ExpressionValue&, std::string&)>;

// True when a_name is one of the instruction set's mnemonics (any letter case).
bool IsMnemonic(const std::string& a_name);

// Chooses the mode if a_choice has none yet, and fills a_bytes (a_choice.length bytes)
// once the values are known. With a_final set, a name without a value is an error;
// otherwise the bytes may hold zeros in its place. False with a message.
bool EncodeInstruction(const std::string& a_mnemonic, const OperandSyntax& a_operand,
                       uint32_t a_pc, const OperandEvaluator& a_evaluate, bool a_final,
                       ModeChoice& a_choice, std::vector<uint8_t>& a_bytes, std::string& a_error);

} // namespace zqasm
