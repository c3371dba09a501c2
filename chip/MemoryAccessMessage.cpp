/*
 * Builds the message box text for a refused access. An address with no rights gets a one-line
 * "nonexist memory" message; otherwise the text names the rights allowed and then either notes
 * that program code may not go there or names the attempted kind.
 */
#include "chip/MemoryAccessMessage.h"

#include <cstdio>

namespace {

// Access words by rights or kind bits (Read 1, Write 2, Program 8).
const char* AccessWord(uint32_t bits)
{
    switch (bits) {
    case 1: return "Read";
    case 2: return "Write";
    case 3: return "Read Write";
    case 8: return "Program";
    case 9: return "Read and Program";
    case 10: return "Write and Program";
    case 11: return "Read Write and Program"; // never refused: every kind is allowed
    default: return "";
    }
}

std::string Quoted(const char* word)
{
    return std::string("\"") + word + "\"";
}

} // namespace

std::string MemoryAccessMessage(const CpuMemoryAccException& a_exception)
{
    // Only the read, write and program bits (0xB) are kept, so bit 0x4 never reaches the word
    // lookup.
    const uint32_t rights = a_exception.rights & 0xB;
    char address[16];
    // Pads to four hex digits, e.g. address 0x1A gives "  1AH".
    std::snprintf(address, sizeof address, "%4XH", unsigned(a_exception.address));
    if (rights == 0) return std::string(address) + " is nonexist memory";

    std::string text = std::string("Memoary access error.\r\n") + address + " only allow " +
                       Quoted(AccessWord(rights));
    if (a_exception.kind & ACCESS_PROGRAM)
        text += ". \r\nProgram code is not allowed to place at that location.";
    else
        text += ". \nBut your operation is " + Quoted(AccessWord(a_exception.kind & 3));
    return text;
}
