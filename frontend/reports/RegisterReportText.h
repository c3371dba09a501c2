// The texts of the register check report and the register write count report, made from
// the chip's register usage statistics. Each line ends in "\r\n".
#pragma once

#include <string>

class RegisterStats;

// "All registers are set completely." when every register that needs setting up has been
// set since the last power-on reset; otherwise one line "Register %02xH has never been
// set." per such register, in ascending order.
std::string RegisterCheckText(const RegisterStats& a_stats);

// One line "I/O register %02xH has been written %d time(s)." for each register 01H-25H
// (register 00H is not listed), zero counts included.
std::string WriteCountText(const RegisterStats& a_stats);
