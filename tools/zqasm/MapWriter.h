// MapWriter: the map file, in the layout the debugger's symbol reader reads.
//
//   zqasm map of demo.asm
//
//   Section CODE:
//       8000 BEG_CODE
//       8A3F END_CODE
//
//   ABSOLUTES:
//       0080 ticks
//       8000 Reset
//
// "Section" and "ABSOLUTES:" begin their lines; values are bare hexadecimal digits (at
// least four); END_ is the last byte's address. Every label and EQU name is an absolute,
// sorted by value, then by name. Sections that cover nothing are left out.
#pragma once

#include <ostream>
#include <string>

#include "tools/zqasm/Assembly.h"

namespace zqasm {

void WriteMap(std::ostream& a_out, const Assembly& a_assembly, const std::string& a_title);

} // namespace zqasm
