// PcLocation: where the program counter shows in the listing.
//
// The first listing line that carries the address PC is the PC line. When none does (PC in
// a data block, or in code the listing does not cover), PC is shown as a disassembled line
// inserted right after the line with the nearest address below PC; a line without address
// counts as address -1 there, so it is chosen only when no addressed line lies below PC.
// On equal distance the first line wins.
#pragma once

#include <cstddef>
#include <cstdint>

struct ListLine;

struct PcLocation {
    int line = -1;         // the located listing line, -1 when there is none
    bool inserted = false; // PC is shown as an extra line right after `line`
};

PcLocation LocatePcLine(const ListLine* a_pLines, size_t a_nCount, uint16_t a_pc);
