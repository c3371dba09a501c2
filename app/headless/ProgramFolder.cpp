/*
 * A non-empty TEVRIN_PROGRAM_FOLDER wins, given a trailing separator; otherwise the module's own
 * folder is used.
 */
#include "app/headless/ProgramFolder.h"

#include <cstdlib>

#include "utility/PathHelpers.h"

std::string ProgramFolder()
{
    if (const char* testing = std::getenv("TEVRIN_PROGRAM_FOLDER"); testing != nullptr && *testing != '\0') {
        std::string folder = testing;
        SetTrailingBackslash(folder, 1);
        return folder;
    }
    return GetModuleFolder();
}
