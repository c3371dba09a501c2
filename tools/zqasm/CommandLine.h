// CommandLine: the options of the zqasm command.
//
//   zqasm SOURCE.asm [-o IMAGE.bin] [-l LISTING.lst] [-m MAP.map] [-I FOLDER]... [--whole-image]
#pragma once

#include <string>
#include <vector>

namespace zqasm {

struct CommandLine {
    std::string source;
    std::string image;   // default: the source's name with ".bin"
    std::string listing; // empty: no listing
    std::string map;     // empty: no map
    std::vector<std::string> includeFolders;
    bool wholeImage = false;
    bool help = false;
    bool version = false;
};

// False with a message for a command line that cannot be used.
bool ParseCommandLine(const std::vector<std::string>& a_args, CommandLine& a_out, std::string& a_error);

// The text of --help.
const char* UsageText();

} // namespace zqasm
