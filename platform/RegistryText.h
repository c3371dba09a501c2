// The settings store's file: a text a person can read and mend, in the manner of a .reg
// file. One section per key, its values below it:
//
//   [software\torvane\Tevrin\MainW]
//   "Mx1"=dword:00000064
//   "LastPath"="/home/ann/demo/"
//   @="the key's unnamed value"
//
// Inside quotes \\ \" \n \r \t and \xHH stand for bytes; every other control byte and
// DEL are written as \xHH, so a line never breaks inside a name or a string. In a section
// name the backslash separates keys and %HH stands for a byte (written for %, control
// bytes and DEL). Blank lines and lines starting with ';' are ignored. [] is the root.
#pragma once

#include <string>
#include <string_view>

#include "platform/RegistryTree.h"

class RegistryText {
public:
    // Reads what it can understand. A line it cannot read is left out, and so are the
    // values under a section name it cannot read; a_damaged then tells the caller.
    static RegistryTree Parse(std::string_view a_text, bool& a_damaged);
    // Parse of the result gives the same tree back, undamaged.
    static std::string Format(const RegistryTree& a_tree);
};
