// Where the program writes the option report file and the template copy: its own folder
// when it may write there, otherwise the user's cache folder $XDG_CACHE_HOME/tevrin/
// (~/.cache/tevrin/ when XDG_CACHE_HOME is unset, empty or relative). An installed
// program's folder is usually not writable.
#pragma once

#include <string>

// The cache folder, ending in '/'; made (mode 0700) when missing. Empty when no home
// folder is known or the folder cannot be made.
std::string ReportCacheFolder();

// a_programFolder (ending in '/') when it is a folder this process may write in, else
// ReportCacheFolder().
std::string ReportOutputFolder(const std::string& a_programFolder);

// The same for the running program (GetModuleFolder).
std::string ReportOutputFolder();

bool IsWritableFolder(const std::string& a_folder);
