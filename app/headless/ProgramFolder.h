// The folder the plug-ins are bound from, ending in '/': the running program's own, or for
// testing the folder named by TEVRIN_PROGRAM_FOLDER (a folder of stand-in plug-ins).
#pragma once

#include <string>

std::string ProgramFolder();
