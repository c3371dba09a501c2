// Driver: the zqasm command from its arguments to its files and exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zqasm {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_SOURCE_ERRORS = 1;
constexpr int EXIT_USAGE = 2;

// a_args without the program name. Errors go to a_err; no file is written when the
// source has errors.
int RunZqasm(const std::vector<std::string>& a_args, std::ostream& a_out, std::ostream& a_err);

} // namespace zqasm
