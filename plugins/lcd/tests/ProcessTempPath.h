// A file name in the temporary folder that belongs to this test process alone: ctest runs
// the tests of one program side by side, each in its own process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::string ProcessTempPath(const std::string& a_strStem)
{
    const std::string name = a_strStem + "-" + std::to_string(::getpid()) + ".prj";
    return (std::filesystem::temp_directory_path() / name).string();
}
