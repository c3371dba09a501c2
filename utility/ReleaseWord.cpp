/*
 * Maps release kinds 0 to 2 to their words through a fixed table.
 */
#include "utility/ReleaseWord.h"

const char* ReleaseWord(int a_nKind)
{
    static const char* const words[] = {"Alpha", "Beta", "Release"};
    if (a_nKind < 0 || a_nKind > 2) return "";
    return words[a_nKind];
}
