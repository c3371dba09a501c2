// Operand: the shape of an instruction's operand, before any value is known.
//
//   (nothing)      implied or accumulator     ASL
//   A              accumulator                ASL A
//   #e             immediate                  LDA #0AH
//   (e)            (zp) or (abs)              LDA (80H), JMP (1800H)
//   e,X            abs,X                      LDA 1234H,X
//   e,t            zp,rel of BBR/BBS          BBR0 PA,loop
//   e              zp, abs or a branch        STA IER, JMP start, BNE loop
#pragma once

#include <string>
#include <vector>

#include "tools/zqasm/Token.h"

namespace zqasm {

enum class OperandShape { None, Accumulator, Immediate, Indirect, IndexedX, Pair, Plain };

struct OperandSyntax {
    OperandShape shape = OperandShape::None;
    std::vector<Token> first;  // the value's tokens
    std::vector<Token> second; // Pair: the branch target's tokens
};

// Reads a_tokens from a_pos to the end. False with a message for an operand this chip's
// notation has no form for.
bool ParseOperandSyntax(const std::vector<Token>& a_tokens, size_t a_pos, OperandSyntax& a_out,
                        std::string& a_error);

} // namespace zqasm
