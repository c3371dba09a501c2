// Assembling sources held in memory, for tests that look at one construct at a time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/zqasm/Assembler.h"

// The files by name; the first one named a_main is assembled.
inline zqasm::Assembly AssembleFiles(const std::map<std::string, std::string>& a_files,
                                     const std::string& a_main = "t.asm")
{
    zqasm::SourceReader reader = [a_files](const std::string& a_path, std::string& a_text) {
        auto it = a_files.find(a_path);
        if (it == a_files.end()) return false;
        a_text = it->second;
        return true;
    };
    return zqasm::Assemble(a_main, zqasm::AssemblyOptions{}, reader);
}

inline zqasm::Assembly AssembleText(const std::string& a_text)
{
    return AssembleFiles({{"t.asm", a_text}});
}

// The bytes of every listing line, one after another.
inline std::vector<uint8_t> CodeBytes(const zqasm::Assembly& a_assembly)
{
    std::vector<uint8_t> bytes;
    for (const zqasm::ListingLine& line : a_assembly.listing) {
        bytes.insert(bytes.end(), line.bytes.begin(), line.bytes.end());
    }
    return bytes;
}

// The errors joined by newlines, for readable failure messages.
inline std::string JoinedErrors(const zqasm::Assembly& a_assembly)
{
    std::string text;
    for (const std::string& e : a_assembly.errors) text += e + "\n";
    return text;
}
